#pragma once

#include <string_view>

#include "pstate/common/attribute_table.h"

namespace zolpren {

/// Stands in for a missing PatientsName, which a presentation state must have.
inline constexpr std::string_view kUnknownPatientName = "^^^^";

/// Whose presentation state this is, and which: the attributes of its patient, study, series,
/// equipment, identification and SOP common modules.
struct StateIdentity {
  /// Nothing is checked.
  StatusCondition readFromItem(const DcmItem& item);
  StatusCondition writeToItem(DcmItem& item) const;

  /// Copies what a presentation state shares with its images.
  StatusCondition copyFromImage(const DcmItem& image);

  /// Begins a new series with an unnamed first instance, made now. Texts that came without a
  /// character set are declared to be Latin-1.
  StatusCondition beginNewSeries();

  /// Keeps an instance creation date and time that are set.
  StatusCondition renewInstanceUID();

  /// Gives every mandatory attribute that is empty a value.
  StatusCondition fillDefaults(bool replaceSOPInstanceUID);

  DcmPersonNameElement patientName{tag::PatientsName};
  DcmLongStringElement patientID{tag::PatientID};
  DcmDateElement patientBirthDate{tag::PatientsBirthDate};
  DcmCodeStringElement patientSex{tag::PatientsSex};

  DcmUIDElement studyInstanceUID{tag::StudyInstanceUID};
  DcmDateElement studyDate{tag::StudyDate};
  DcmTimeElement studyTime{tag::StudyTime};
  DcmPersonNameElement referringPhysiciansName{tag::ReferringPhysiciansName};
  DcmShortStringElement studyID{tag::StudyID};
  DcmShortStringElement accessionNumber{tag::AccessionNumber};

  DcmUIDElement seriesInstanceUID{tag::SeriesInstanceUID};
  DcmIntegerStringElement seriesNumber{tag::SeriesNumber};
  DcmLongStringElement manufacturer{tag::Manufacturer};

  DcmIntegerStringElement instanceNumber{tag::InstanceNumber};
  DcmCodeStringElement presentationLabel{tag::ContentLabel};
  DcmLongStringElement presentationDescription{tag::ContentDescription};
  DcmDateElement presentationCreationDate{tag::PresentationCreationDate};
  DcmTimeElement presentationCreationTime{tag::PresentationCreationTime};
  DcmPersonNameElement presentationCreatorsName{tag::ContentCreatorsName};

  DcmUIDElement sOPInstanceUID{tag::SOPInstanceUID};
  DcmCodeStringElement specificCharacterSet{tag::SpecificCharacterSet};
  DcmDateElement instanceCreationDate{tag::InstanceCreationDate};
  DcmTimeElement instanceCreationTime{tag::InstanceCreationTime};
  DcmUIDElement instanceCreatorUID{tag::InstanceCreatorUID};
};

}  // namespace zolpren
