#include <algorithm>
#include <array>

#include "data/uid/uid_tables.h"
#include "data/uid/uids.h"

namespace zolpren {
namespace {

struct StorageClass {
  std::string_view uid;
  const char* modality;
  uint32_t averageSize;
};

constexpr uint32_t kSizeOfUnknownClass = 0x100000;

constexpr StorageClass kStorageClasses[] = {
    {uid::AmbulatoryECGWaveformStorage, "ECA", 0x1000},
    {uid::BasicTextSR, "SRt", 0x1000},
    {uid::BasicVoiceAudioWaveformStorage, "AUV", 0x1000},
    {uid::BlendingSoftcopyPresentationStateStorage, "PSb", 0x1000},
    {uid::CTImageStorage, "CT", 0x80000},
    {uid::CardiacElectrophysiologyWaveformStorage, "WVc", 0x1000},
    {uid::ChestCADSR, "SRh", 0x1000},
    {uid::ColorSoftcopyPresentationStateStorage, "PSc", 0x1000},
    {uid::ComprehensiveSR, "SRc", 0x1000},
    {uid::ComputedRadiographyImageStorage, "CR", 0x800000},
    {uid::DRAFT_SRAudioStorage, "SRw", 0x1000},
    {uid::DRAFT_SRComprehensiveStorage, "SRx", 0x1000},
    {uid::DRAFT_SRDetailStorage, "SRy", 0x1000},
    {uid::DRAFT_SRTextStorage, "SRz", 0x1000},
    {uid::DRAFT_WaveformStorage, "WVd", 0x1000},
    {uid::DigitalIntraOralXRayImageStorageForPresentation, "DXo", 0x200000},
    {uid::DigitalIntraOralXRayImageStorageForProcessing, "DPo", 0x200000},
    {uid::DigitalMammographyXRayImageStorageForPresentation, "DXm", 0x2000000},
    {uid::DigitalMammographyXRayImageStorageForProcessing, "DPm", 0x2000000},
    {uid::DigitalXRayImageStorageForPresentation, "DX", 0x800000},
    {uid::DigitalXRayImageStorageForProcessing, "DP", 0x800000},
    {uid::EncapsulatedPDFStorage, "PDF", 0x100000},
    {uid::EnhancedCTImageStorage, "CTe", 0x4000000},
    {uid::EnhancedMRImageStorage, "MRe", 0x4000000},
    {uid::EnhancedSR, "SRe", 0x1000},
    {uid::EnhancedXAImageStorage, "XAe", 0x4000000},
    {uid::EnhancedXRFImageStorage, "RFe", 0x4000000},
    {uid::GeneralECGWaveformStorage, "ECG", 0x1000},
    {uid::GrayscaleSoftcopyPresentationStateStorage, "PSg", 0x1000},
    {uid::HardcopyColorImageStorage, "HC", 0x1000},
    {uid::HardcopyGrayscaleImageStorage, "HG", 0x1000},
    {uid::HemodynamicWaveformStorage, "WVh", 0x1000},
    {uid::KeyObjectSelectionDocument, "KO", 0x1000},
    {uid::MRImageStorage, "MR", 0x20000},
    {uid::MRSpectroscopyStorage, "MRs", 0x4000000},
    {uid::MammographyCADSR, "SRm", 0x1000},
    {uid::MultiframeGrayscaleByteSecondaryCaptureImageStorage, "SCb", 0x40000},
    {uid::MultiframeGrayscaleWordSecondaryCaptureImageStorage, "SCw", 0x80000},
    {uid::MultiframeSingleBitSecondaryCaptureImageStorage, "SCs", 0x100000},
    {uid::MultiframeTrueColorSecondaryCaptureImageStorage, "SCc", 0xC0000},
    {uid::NuclearMedicineImageStorage, "NM", 0x2000},
    {uid::OphthalmicPhotography16BitImageStorage, "OPw", 0x288000},
    {uid::OphthalmicPhotography8BitImageStorage, "OPb", 0x144000},
    {uid::PETCurveStorage, "PC", 0x1000},
    {uid::PETImageStorage, "PI", 0x80000},
    {uid::ProcedureLogStorage, "SRp", 0x1000},
    {uid::PseudoColorSoftcopyPresentationStateStorage, "PSp", 0x1000},
    {uid::RETIRED_NuclearMedicineImageStorage, "NMr", 0x2000},
    {uid::RETIRED_UltrasoundImageStorage, "USr", 0x40000},
    {uid::RETIRED_UltrasoundMultiframeImageStorage, "USr", 0x40000},
    {uid::RETIRED_VLImageStorage, "VLr", 0x144000},
    {uid::RETIRED_VLMultiFrameImageStorage, "VMr", 0x144000},
    {uid::RETIRED_XRayAngiographicBiPlaneImageStorage, "XB", 0x80000},
    {uid::RTBeamsTreatmentRecordStorage, "RTb", 0x1000},
    {uid::RTBrachyTreatmentRecordStorage, "RTr", 0x1000},
    {uid::RTDoseStorage, "RD", 0x1000},
    {uid::RTImageStorage, "RI", 0x1000},
    {uid::RTPlanStorage, "RP", 0x1000},
    {uid::RTStructureSetStorage, "RS", 0x1000},
    {uid::RTTreatmentSummaryRecordStorage, "RTs", 0x1000},
    {uid::RawDataStorage, "RAW", 0x4000000},
    {uid::RealWorldValueMappingStorage, "RWM", 0x1000},
    {uid::SecondaryCaptureImageStorage, "SC", 0x80000},
    {uid::SpatialFiducialsStorage, "FID", 0x1000},
    {uid::SpatialRegistrationStorage, "REG", 0x1000},
    {uid::StandaloneCurveStorage, "CV", 0x1000},
    {uid::StandaloneModalityLUTStorage, "ML", 0x2000},
    {uid::StandaloneOverlayStorage, "OV", 0x40000},
    {uid::StandaloneVOILUTStorage, "VO", 0x2000},
    {uid::StereometricRelationshipStorage, "OPr", 0x1000},
    {uid::StoredPrintStorage, "SP", 0x1000},
    {uid::TwelveLeadECGWaveformStorage, "TLE", 0x1000},
    {uid::UltrasoundImageStorage, "US", 0x40000},
    {uid::UltrasoundMultiframeImageStorage, "US", 0x40000},
    {uid::VLEndoscopicImageStorage, "VLe", 0x144000},
    {uid::VLMicroscopicImageStorage, "VLm", 0x144000},
    {uid::VLPhotographicImageStorage, "VLp", 0x144000},
    {uid::VLSlideCoordinatesMicroscopicImageStorage, "VMs", 0x144000},
    {uid::VideoEndoscopicImageStorage, "VVe", 0x144000},
    {uid::VideoMicroscopicImageStorage, "VVm", 0x144000},
    {uid::VideoPhotographicImageStorage, "VVp", 0x144000},
    {uid::XRayAngiographicImageStorage, "XA", 0x4000000},
    {uid::XRayFluoroscopyImageStorage, "RF", 0x4000000},
    {uid::XRayRadiationDoseSR, "SRd", 0x1000},
};

constexpr auto kStorageUIDs = [] {
  std::array<std::string_view, std::size(kStorageClasses)> uids;
  std::ranges::transform(kStorageClasses, uids.begin(), &StorageClass::uid);
  return uids;
}();

const StorageClass* findStorageClass(std::string_view uid) {
  const auto* row = std::ranges::find(kStorageClasses, uid, &StorageClass::uid);
  return row != std::end(kStorageClasses) ? row : nullptr;
}

}  // namespace

const char* modalityOfSOPClass(std::string_view uid) {
  const StorageClass* row = findStorageClass(uid);
  return row != nullptr ? row->modality : nullptr;
}

uint32_t averageSizeOfSOPClass(std::string_view uid) {
  const StorageClass* row = findStorageClass(uid);
  return row != nullptr ? row->averageSize : kSizeOfUnknownClass;
}

bool isStorageSOPClass(std::string_view uid) { return findStorageClass(uid) != nullptr; }

std::span<const std::string_view> storageSOPClasses() { return kStorageUIDs; }

}  // namespace zolpren
