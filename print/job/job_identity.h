#pragma once

#include <string_view>

#include "pstate/common/attribute_table.h"

namespace zolpren {

/// The patient of whatever was not made for one patient in particular.
inline constexpr std::string_view kNoPatientName = "^^^^";

/// The patient, study, series and instance of a Stored Print object.
struct PrintJobIdentity {
  /// Makes the UIDs that are missing. Dates and times are set only together with a new UID.
  StatusCondition fillDefaults();

  /// The hardcopy series is no attribute of the object; neither reads nor writes it.
  StatusCondition readFromItem(const DcmItem& dataset);
  StatusCondition writeToItem(DcmItem& dataset) const;

  /// The study and series of one of the job's hardcopy images.
  StatusCondition writeHardcopySeries(DcmItem& dataset) const;

  DcmPersonNameElement patientName{tag::PatientsName};
  DcmLongStringElement patientID{tag::PatientID};
  DcmDateElement patientBirthDate{tag::PatientsBirthDate};
  DcmCodeStringElement patientSex{tag::PatientsSex};

  DcmUIDElement studyUID{tag::StudyInstanceUID};
  DcmDateElement studyDate{tag::StudyDate};
  DcmTimeElement studyTime{tag::StudyTime};
  DcmPersonNameElement referringPhysician{tag::ReferringPhysiciansName};
  DcmShortStringElement studyID{tag::StudyID};
  DcmShortStringElement accessionNumber{tag::AccessionNumber};

  DcmUIDElement seriesUID{tag::SeriesInstanceUID};
  DcmIntegerStringElement seriesNumber{tag::SeriesNumber};
  DcmLongStringElement manufacturer{tag::Manufacturer};

  DcmIntegerStringElement instanceNumber{tag::InstanceNumber};
  DcmUIDElement instanceUID{tag::SOPInstanceUID};
  DcmCodeStringElement characterSet{tag::SpecificCharacterSet};
  DcmDateElement creationDate{tag::InstanceCreationDate};
  DcmTimeElement creationTime{tag::InstanceCreationTime};

  DcmUIDElement hardcopySeriesUID{tag::SeriesInstanceUID};
};

}  // namespace zolpren
