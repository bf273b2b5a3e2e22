#include "app/printing/printer_link.h"

#include <utility>

#include "print/job/stored_print.h"
#include "pstate/common/presentation_helpers.h"

namespace zolpren {

StatusCondition PrinterLink::createFilmSessionOnPrinter(PrintAssociationClient& client,
                                                        bool presentationLutInFilmSession) {
  const PlainString copies = job_.copyCount() == 0 ? "" : concat(job_.copyCount());
  const std::pair<DcmTagId, std::string_view> settings[] = {
      {tag::MediumType, job_.mediumType()},
      {tag::FilmDestination, job_.filmDestination()},
      {tag::FilmSessionLabel, job_.sessionLabel()},
      {tag::PrintPriority, job_.printPriority()},
      {tag::OwnerID, job_.ownerId()},
      {tag::NumberOfCopies, copies},
  };
  DcmDataset attributes;
  for (const auto& [id, value] : settings) {
    if (!value.empty()) RETURN_IF_BAD(putStringElement(attributes, id, value));
  }
  return job_.printHandler().scuCreateFilmSession(client, attributes, presentationLutInFilmSession);
}

}  // namespace zolpren
