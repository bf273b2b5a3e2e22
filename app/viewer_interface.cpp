/*
 * Assembles the interface from its bases and passes changed log settings on to them. The bases are
 * constructed in the order of the class declaration, whatever the order of the initializers, so a
 * base must stand there after those it uses while being constructed.
 */
#include "app/viewer_interface.h"

#include "print/job/stored_print.h"

namespace zolpren {

// Each `*this` stands for the earlier base that the parameter asks for.
ViewerInterface::ViewerInterface(const PlainString& configurationFile, bool openLog)
    : ViewerConfiguration(configurationFile),
      ViewerLog(*this, openLog),
      IndexBrowser(*this, *this),
      DatabaseStore(*this, *this, *this),
      DocumentSession(*this, *this, *this, *this),
      PrintJob(*this, *this, *this, *this, *this),
      PrintSpooler(*this, *this, *this),
      ReferringStates(*this, *this),
      PrintPreview(*this, *this, *this, *this, *this),
      ExternalPrograms(*this, *this, *this),
      SignatureStatus(*this, *this, *this),
      ReportSession(*this, *this, *this, *this, *this),
      PrinterLink(static_cast<PrintJob&>(*this)) {}

ViewerInterface::~ViewerInterface() = default;

void ViewerInterface::attachLog(ConsoleStreams* console, bool verbose, bool debug) {
  // The qualified name is needed: a plain `attachLog` would call this override again without end.
  ViewerConfiguration::attachLog(console, verbose, debug);
  printHandler().attachLog(consoleSettings());
  attachReportLog();
}

}  // namespace zolpren
