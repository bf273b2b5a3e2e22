#pragma once

#include "app/base/viewer_log.h"
#include "app/database/database_store.h"
#include "app/database/index_browser.h"
#include "app/documents/document_session.h"
#include "app/documents/referring_states.h"
#include "app/printing/print_job.h"
#include "app/printing/print_preview.h"
#include "app/printing/print_spooler.h"
#include "app/printing/printer_link.h"
#include "app/programs/external_programs.h"
#include "app/reports/report_session.h"
#include "app/signatures/signature_status.h"
#include "config/viewer_configuration.h"

namespace zolpren {

/// Everything that a viewer or the print program does, under one configuration file.
///
/// The class is nothing but the list of its bases. Each is an ordinary class for one concern, which
/// is given references to the earlier ones that it needs and can be used and tested without the
/// others. One thread at a time may use an interface.
class ViewerInterface : public ViewerConfiguration,
                        public ViewerLog,
                        public IndexBrowser,
                        public DatabaseStore,
                        public DocumentSession,
                        public PrintJob,
                        public PrintSpooler,
                        public ReferringStates,
                        public PrintPreview,
                        public ExternalPrograms,
                        public SignatureStatus,
                        public ReportSession,
                        public PrinterLink {
 public:
  /// Nothing fails here: without a readable file, every key has its default.
  explicit ViewerInterface(const PlainString& configurationFile = {}, bool openLog = false);
  ~ViewerInterface() override;

  /// The current presentation state keeps the settings that it was made with.
  void attachLog(ConsoleStreams* console, bool verbose, bool debug) override;
};

}  // namespace zolpren
