#pragma once

#include <string_view>

/// The UIDs of the standard (PS3.6 annex A) and our own. Each views a string literal, so `data()`
/// is terminated.
namespace zolpren::uid {

// Our own: the roots of new UIDs and what identifies this implementation.
inline constexpr std::string_view StudyRoot = "1.2.999.0.4611823.3.1.2";
inline constexpr std::string_view SeriesRoot = "1.2.999.0.4611823.3.1.3";
inline constexpr std::string_view InstanceRoot = "1.2.999.0.4611823.3.1.4";
inline constexpr std::string_view ImplementationClass = "1.2.999.0.4611823.3.0.3.5.4";
inline constexpr std::string_view PrivateCodingScheme = "1.2.999.0.4611823.3.0.0.1";
inline constexpr std::string_view PrivateGenericFileSOPClass = "1.2.999.0.4611823.3.1.0.1";
inline constexpr std::string_view PrivateShutdownSOPClass =
    "1.2.999.0.4611823.3.4.1915765545.18030.917282194.0";
inline constexpr std::string_view DefaultPresentationLUTInstance =
    "1.2.999.0.4611823.3.4.1915765545.18030.917282194.1";

// The application context.
inline constexpr std::string_view StandardApplicationContext = "1.2.840.10008.3.1.1.1";

// Transfer syntaxes.
inline constexpr std::string_view LittleEndianImplicit = "1.2.840.10008.1.2";
inline constexpr std::string_view LittleEndianExplicit = "1.2.840.10008.1.2.1";
inline constexpr std::string_view BigEndianExplicit = "1.2.840.10008.1.2.2";
inline constexpr std::string_view JPEGBaseline = "1.2.840.10008.1.2.4.50";
inline constexpr std::string_view JPEGProcess2_4 = "1.2.840.10008.1.2.4.51";
inline constexpr std::string_view JPEGProcess3_5 = "1.2.840.10008.1.2.4.52";
inline constexpr std::string_view JPEGProcess6_8 = "1.2.840.10008.1.2.4.53";
inline constexpr std::string_view JPEGProcess7_9 = "1.2.840.10008.1.2.4.54";
inline constexpr std::string_view JPEGProcess10_12 = "1.2.840.10008.1.2.4.55";
inline constexpr std::string_view JPEGProcess11_13 = "1.2.840.10008.1.2.4.56";
inline constexpr std::string_view JPEGProcess14 = "1.2.840.10008.1.2.4.57";
inline constexpr std::string_view JPEGProcess15 = "1.2.840.10008.1.2.4.58";
inline constexpr std::string_view JPEGProcess16_18 = "1.2.840.10008.1.2.4.59";
inline constexpr std::string_view JPEGProcess17_19 = "1.2.840.10008.1.2.4.60";
inline constexpr std::string_view JPEGProcess20_22 = "1.2.840.10008.1.2.4.61";
inline constexpr std::string_view JPEGProcess21_23 = "1.2.840.10008.1.2.4.62";
inline constexpr std::string_view JPEGProcess24_26 = "1.2.840.10008.1.2.4.63";
inline constexpr std::string_view JPEGProcess25_27 = "1.2.840.10008.1.2.4.64";
inline constexpr std::string_view JPEGProcess28 = "1.2.840.10008.1.2.4.65";
inline constexpr std::string_view JPEGProcess29 = "1.2.840.10008.1.2.4.66";
inline constexpr std::string_view JPEGProcess14SV1 = "1.2.840.10008.1.2.4.70";
inline constexpr std::string_view JPEGLSLossless = "1.2.840.10008.1.2.4.80";
inline constexpr std::string_view JPEGLSLossy = "1.2.840.10008.1.2.4.81";
inline constexpr std::string_view RLELossless = "1.2.840.10008.1.2.5";
inline constexpr std::string_view DeflatedLittleEndianExplicit = "1.2.840.10008.1.2.1.99";
inline constexpr std::string_view JPEG2000LosslessOnly = "1.2.840.10008.1.2.4.90";
inline constexpr std::string_view JPEG2000 = "1.2.840.10008.1.2.4.91";
inline constexpr std::string_view MPEG2MainProfileAtMainLevel = "1.2.840.10008.1.2.4.100";
inline constexpr std::string_view JPEG2000MulticomponentLosslessOnly = "1.2.840.10008.1.2.4.92";
inline constexpr std::string_view JPEG2000Multicomponent = "1.2.840.10008.1.2.4.93";
inline constexpr std::string_view RFC2557MIMEEncapsulation = "1.2.840.10008.1.2.6.1";

// Storage.
inline constexpr std::string_view AmbulatoryECGWaveformStorage = "1.2.840.10008.5.1.4.1.1.9.1.3";
inline constexpr std::string_view BasicTextSR = "1.2.840.10008.5.1.4.1.1.88.11";
inline constexpr std::string_view BasicVoiceAudioWaveformStorage = "1.2.840.10008.5.1.4.1.1.9.4.1";
inline constexpr std::string_view BlendingSoftcopyPresentationStateStorage =
    "1.2.840.10008.5.1.4.1.1.11.4";
inline constexpr std::string_view CTImageStorage = "1.2.840.10008.5.1.4.1.1.2";
inline constexpr std::string_view CardiacElectrophysiologyWaveformStorage =
    "1.2.840.10008.5.1.4.1.1.9.3.1";
inline constexpr std::string_view ChestCADSR = "1.2.840.10008.5.1.4.1.1.88.65";
inline constexpr std::string_view ColorSoftcopyPresentationStateStorage =
    "1.2.840.10008.5.1.4.1.1.11.2";
inline constexpr std::string_view ComprehensiveSR = "1.2.840.10008.5.1.4.1.1.88.33";
inline constexpr std::string_view ComputedRadiographyImageStorage = "1.2.840.10008.5.1.4.1.1.1";
inline constexpr std::string_view DigitalIntraOralXRayImageStorageForPresentation =
    "1.2.840.10008.5.1.4.1.1.1.3";
inline constexpr std::string_view DigitalIntraOralXRayImageStorageForProcessing =
    "1.2.840.10008.5.1.4.1.1.1.3.1";
inline constexpr std::string_view DigitalMammographyXRayImageStorageForPresentation =
    "1.2.840.10008.5.1.4.1.1.1.2";
inline constexpr std::string_view DigitalMammographyXRayImageStorageForProcessing =
    "1.2.840.10008.5.1.4.1.1.1.2.1";
inline constexpr std::string_view DigitalXRayImageStorageForPresentation =
    "1.2.840.10008.5.1.4.1.1.1.1";
inline constexpr std::string_view DigitalXRayImageStorageForProcessing =
    "1.2.840.10008.5.1.4.1.1.1.1.1";
inline constexpr std::string_view EncapsulatedPDFStorage = "1.2.840.10008.5.1.4.1.1.104.1";
inline constexpr std::string_view EnhancedCTImageStorage = "1.2.840.10008.5.1.4.1.1.2.1";
inline constexpr std::string_view EnhancedMRImageStorage = "1.2.840.10008.5.1.4.1.1.4.1";
inline constexpr std::string_view EnhancedSR = "1.2.840.10008.5.1.4.1.1.88.22";
inline constexpr std::string_view EnhancedXAImageStorage = "1.2.840.10008.5.1.4.1.1.12.1.1";
inline constexpr std::string_view EnhancedXRFImageStorage = "1.2.840.10008.5.1.4.1.1.12.2.1";
inline constexpr std::string_view GeneralECGWaveformStorage = "1.2.840.10008.5.1.4.1.1.9.1.2";
inline constexpr std::string_view GrayscaleSoftcopyPresentationStateStorage =
    "1.2.840.10008.5.1.4.1.1.11.1";
inline constexpr std::string_view HardcopyColorImageStorage = "1.2.840.10008.5.1.1.30";
inline constexpr std::string_view HardcopyGrayscaleImageStorage = "1.2.840.10008.5.1.1.29";
inline constexpr std::string_view HemodynamicWaveformStorage = "1.2.840.10008.5.1.4.1.1.9.2.1";
inline constexpr std::string_view KeyObjectSelectionDocument = "1.2.840.10008.5.1.4.1.1.88.59";
inline constexpr std::string_view MRImageStorage = "1.2.840.10008.5.1.4.1.1.4";
inline constexpr std::string_view MRSpectroscopyStorage = "1.2.840.10008.5.1.4.1.1.4.2";
inline constexpr std::string_view MammographyCADSR = "1.2.840.10008.5.1.4.1.1.88.50";
inline constexpr std::string_view MultiframeGrayscaleByteSecondaryCaptureImageStorage =
    "1.2.840.10008.5.1.4.1.1.7.2";
inline constexpr std::string_view MultiframeGrayscaleWordSecondaryCaptureImageStorage =
    "1.2.840.10008.5.1.4.1.1.7.3";
inline constexpr std::string_view MultiframeSingleBitSecondaryCaptureImageStorage =
    "1.2.840.10008.5.1.4.1.1.7.1";
inline constexpr std::string_view MultiframeTrueColorSecondaryCaptureImageStorage =
    "1.2.840.10008.5.1.4.1.1.7.4";
inline constexpr std::string_view NuclearMedicineImageStorage = "1.2.840.10008.5.1.4.1.1.20";
inline constexpr std::string_view OphthalmicPhotography16BitImageStorage =
    "1.2.840.10008.5.1.4.1.1.77.1.5.2";
inline constexpr std::string_view OphthalmicPhotography8BitImageStorage =
    "1.2.840.10008.5.1.4.1.1.77.1.5.1";
inline constexpr std::string_view PETCurveStorage = "1.2.840.10008.5.1.4.1.1.129";
inline constexpr std::string_view PETImageStorage = "1.2.840.10008.5.1.4.1.1.128";
inline constexpr std::string_view ProcedureLogStorage = "1.2.840.10008.5.1.4.1.1.88.40";
inline constexpr std::string_view PseudoColorSoftcopyPresentationStateStorage =
    "1.2.840.10008.5.1.4.1.1.11.3";
inline constexpr std::string_view RETIRED_NuclearMedicineImageStorage = "1.2.840.10008.5.1.4.1.1.5";
inline constexpr std::string_view RETIRED_UltrasoundImageStorage = "1.2.840.10008.5.1.4.1.1.6";
inline constexpr std::string_view RETIRED_UltrasoundMultiframeImageStorage =
    "1.2.840.10008.5.1.4.1.1.3";
inline constexpr std::string_view RETIRED_VLImageStorage = "1.2.840.10008.5.1.4.1.1.77.1";
inline constexpr std::string_view RETIRED_VLMultiFrameImageStorage = "1.2.840.10008.5.1.4.1.1.77.2";
inline constexpr std::string_view RETIRED_XRayAngiographicBiPlaneImageStorage =
    "1.2.840.10008.5.1.4.1.1.12.3";
inline constexpr std::string_view RTBeamsTreatmentRecordStorage = "1.2.840.10008.5.1.4.1.1.481.4";
inline constexpr std::string_view RTBrachyTreatmentRecordStorage = "1.2.840.10008.5.1.4.1.1.481.6";
inline constexpr std::string_view RTDoseStorage = "1.2.840.10008.5.1.4.1.1.481.2";
inline constexpr std::string_view RTImageStorage = "1.2.840.10008.5.1.4.1.1.481.1";
inline constexpr std::string_view RTPlanStorage = "1.2.840.10008.5.1.4.1.1.481.5";
inline constexpr std::string_view RTStructureSetStorage = "1.2.840.10008.5.1.4.1.1.481.3";
inline constexpr std::string_view RTTreatmentSummaryRecordStorage = "1.2.840.10008.5.1.4.1.1.481.7";
inline constexpr std::string_view RawDataStorage = "1.2.840.10008.5.1.4.1.1.66";
inline constexpr std::string_view RealWorldValueMappingStorage = "1.2.840.10008.5.1.4.1.1.67";
inline constexpr std::string_view SecondaryCaptureImageStorage = "1.2.840.10008.5.1.4.1.1.7";
inline constexpr std::string_view SpatialFiducialsStorage = "1.2.840.10008.5.1.4.1.1.66.2";
inline constexpr std::string_view SpatialRegistrationStorage = "1.2.840.10008.5.1.4.1.1.66.1";
inline constexpr std::string_view StandaloneCurveStorage = "1.2.840.10008.5.1.4.1.1.9";
inline constexpr std::string_view StandaloneModalityLUTStorage = "1.2.840.10008.5.1.4.1.1.10";
inline constexpr std::string_view StandaloneOverlayStorage = "1.2.840.10008.5.1.4.1.1.8";
inline constexpr std::string_view StandaloneVOILUTStorage = "1.2.840.10008.5.1.4.1.1.11";
inline constexpr std::string_view StereometricRelationshipStorage =
    "1.2.840.10008.5.1.4.1.1.77.1.5.3";
inline constexpr std::string_view StoredPrintStorage = "1.2.840.10008.5.1.1.27";
inline constexpr std::string_view TwelveLeadECGWaveformStorage = "1.2.840.10008.5.1.4.1.1.9.1.1";
inline constexpr std::string_view UltrasoundImageStorage = "1.2.840.10008.5.1.4.1.1.6.1";
inline constexpr std::string_view UltrasoundMultiframeImageStorage = "1.2.840.10008.5.1.4.1.1.3.1";
inline constexpr std::string_view VLEndoscopicImageStorage = "1.2.840.10008.5.1.4.1.1.77.1.1";
inline constexpr std::string_view VLMicroscopicImageStorage = "1.2.840.10008.5.1.4.1.1.77.1.2";
inline constexpr std::string_view VLPhotographicImageStorage = "1.2.840.10008.5.1.4.1.1.77.1.4";
inline constexpr std::string_view VLSlideCoordinatesMicroscopicImageStorage =
    "1.2.840.10008.5.1.4.1.1.77.1.3";
inline constexpr std::string_view XRayAngiographicImageStorage = "1.2.840.10008.5.1.4.1.1.12.1";
inline constexpr std::string_view XRayFluoroscopyImageStorage = "1.2.840.10008.5.1.4.1.1.12.2";
inline constexpr std::string_view XRayRadiationDoseSR = "1.2.840.10008.5.1.4.1.1.88.67";

// Query and retrieve.
inline constexpr std::string_view FINDModalityWorklistInformationModel = "1.2.840.10008.5.1.4.31";
inline constexpr std::string_view FINDPatientRootQueryRetrieveInformationModel =
    "1.2.840.10008.5.1.4.1.2.1.1";
inline constexpr std::string_view FINDPatientStudyOnlyQueryRetrieveInformationModel =
    "1.2.840.10008.5.1.4.1.2.3.1";
inline constexpr std::string_view FINDStudyRootQueryRetrieveInformationModel =
    "1.2.840.10008.5.1.4.1.2.2.1";
inline constexpr std::string_view GETPatientRootQueryRetrieveInformationModel =
    "1.2.840.10008.5.1.4.1.2.1.3";
inline constexpr std::string_view GETPatientStudyOnlyQueryRetrieveInformationModel =
    "1.2.840.10008.5.1.4.1.2.3.3";
inline constexpr std::string_view GETStudyRootQueryRetrieveInformationModel =
    "1.2.840.10008.5.1.4.1.2.2.3";
inline constexpr std::string_view MOVEPatientRootQueryRetrieveInformationModel =
    "1.2.840.10008.5.1.4.1.2.1.2";
inline constexpr std::string_view MOVEPatientStudyOnlyQueryRetrieveInformationModel =
    "1.2.840.10008.5.1.4.1.2.3.2";
inline constexpr std::string_view MOVEStudyRootQueryRetrieveInformationModel =
    "1.2.840.10008.5.1.4.1.2.2.2";
inline constexpr std::string_view FINDGeneralPurposeWorklistInformationModel =
    "1.2.840.10008.5.1.4.32.1";

// Print management.
inline constexpr std::string_view BasicAnnotationBoxSOPClass = "1.2.840.10008.5.1.1.15";
inline constexpr std::string_view BasicColorImageBoxSOPClass = "1.2.840.10008.5.1.1.4.1";
inline constexpr std::string_view BasicColorPrintManagementMetaSOPClass = "1.2.840.10008.5.1.1.18";
inline constexpr std::string_view BasicFilmBoxSOPClass = "1.2.840.10008.5.1.1.2";
inline constexpr std::string_view BasicFilmSessionSOPClass = "1.2.840.10008.5.1.1.1";
inline constexpr std::string_view BasicGrayscaleImageBoxSOPClass = "1.2.840.10008.5.1.1.4";
inline constexpr std::string_view BasicGrayscalePrintManagementMetaSOPClass =
    "1.2.840.10008.5.1.1.9";
inline constexpr std::string_view BasicPrintImageOverlayBoxSOPClass = "1.2.840.10008.5.1.1.24.1";
inline constexpr std::string_view ImageOverlayBoxSOPClass = "1.2.840.10008.5.1.1.24";
inline constexpr std::string_view PresentationLUTSOPClass = "1.2.840.10008.5.1.1.23";
inline constexpr std::string_view PrintJobSOPClass = "1.2.840.10008.5.1.1.14";
inline constexpr std::string_view PrintQueueManagementSOPClass = "1.2.840.10008.5.1.1.26";
inline constexpr std::string_view PrintQueueSOPInstance = "1.2.840.10008.5.1.1.25";
inline constexpr std::string_view PrinterConfigurationRetrievalSOPClass =
    "1.2.840.10008.5.1.1.16.376";
inline constexpr std::string_view PrinterConfigurationRetrievalSOPInstance =
    "1.2.840.10008.5.1.1.17.376";
inline constexpr std::string_view PrinterSOPClass = "1.2.840.10008.5.1.1.16";
inline constexpr std::string_view PrinterSOPInstance = "1.2.840.10008.5.1.1.17";
inline constexpr std::string_view PullPrintRequestSOPClass = "1.2.840.10008.5.1.1.31";
inline constexpr std::string_view PullStoredPrintManagementMetaSOPClass = "1.2.840.10008.5.1.1.32";
inline constexpr std::string_view RETIRED_ReferencedColorPrintManagementMetaSOPClass =
    "1.2.840.10008.5.1.1.18.1";
inline constexpr std::string_view RETIRED_ReferencedGrayscalePrintManagementMetaSOPClass =
    "1.2.840.10008.5.1.1.9.1";
inline constexpr std::string_view RETIRED_ReferencedImageBoxSOPClass = "1.2.840.10008.5.1.1.4.2";
inline constexpr std::string_view VOILUTBoxSOPClass = "1.2.840.10008.5.1.1.22";

// Workflow.
inline constexpr std::string_view RETIRED_StorageCommitmentPullModelSOPClass =
    "1.2.840.10008.1.20.2";
inline constexpr std::string_view RETIRED_StorageCommitmentPullModelSOPInstance =
    "1.2.840.10008.1.20.2.1";
inline constexpr std::string_view StorageCommitmentPushModelSOPClass = "1.2.840.10008.1.20.1";
inline constexpr std::string_view StorageCommitmentPushModelSOPInstance = "1.2.840.10008.1.20.1.1";
inline constexpr std::string_view ModalityPerformedProcedureStepNotificationSOPClass =
    "1.2.840.10008.3.1.2.3.5";
inline constexpr std::string_view ModalityPerformedProcedureStepRetrieveSOPClass =
    "1.2.840.10008.3.1.2.3.4";
inline constexpr std::string_view ModalityPerformedProcedureStepSOPClass =
    "1.2.840.10008.3.1.2.3.3";
inline constexpr std::string_view GeneralPurposeScheduledProcedureStepSOPClass =
    "1.2.840.10008.5.1.4.32.2";
inline constexpr std::string_view GeneralPurposePerformedProcedureStepSOPClass =
    "1.2.840.10008.5.1.4.32.3";
inline constexpr std::string_view GeneralPurposeWorklistManagementMetaSOPClass =
    "1.2.840.10008.5.1.4.32";
inline constexpr std::string_view DetachedInterpretationManagementSOPClass =
    "1.2.840.10008.3.1.2.6.1";
inline constexpr std::string_view DetachedPatientManagementMetaSOPClass = "1.2.840.10008.3.1.2.1.4";
inline constexpr std::string_view DetachedPatientManagementSOPClass = "1.2.840.10008.3.1.2.1.1";
inline constexpr std::string_view DetachedResultsManagementMetaSOPClass = "1.2.840.10008.3.1.2.5.4";
inline constexpr std::string_view DetachedResultsManagementSOPClass = "1.2.840.10008.3.1.2.5.1";
inline constexpr std::string_view DetachedStudyManagementMetaSOPClass = "1.2.840.10008.3.1.2.5.5";
inline constexpr std::string_view DetachedStudyManagementSOPClass = "1.2.840.10008.3.1.2.3.1";
inline constexpr std::string_view DetachedVisitManagementSOPClass = "1.2.840.10008.3.1.2.2.1";

// Video storage.
inline constexpr std::string_view VideoEndoscopicImageStorage = "1.2.840.10008.5.1.4.1.1.77.1.1.1";
inline constexpr std::string_view VideoMicroscopicImageStorage = "1.2.840.10008.5.1.4.1.1.77.1.2.1";
inline constexpr std::string_view VideoPhotographicImageStorage =
    "1.2.840.10008.5.1.4.1.1.77.1.4.1";

// Event logging.
inline constexpr std::string_view ProceduralEventLoggingSOPClass = "1.2.840.10008.1.40";
inline constexpr std::string_view ProceduralEventLoggingSOPInstance = "1.2.840.10008.1.40.1";

// Well-known frames of reference.
inline constexpr std::string_view ICBM452T1FrameOfReference = "1.2.840.10008.1.4.2.1";
inline constexpr std::string_view ICBMSingleSubjectMRIFrameOfReference = "1.2.840.10008.1.4.2.2";
inline constexpr std::string_view SPM2AVG152PDFrameOfReference = "1.2.840.10008.1.4.1.17";
inline constexpr std::string_view SPM2AVG152T1FrameOfReference = "1.2.840.10008.1.4.1.15";
inline constexpr std::string_view SPM2AVG152T2FrameOfReference = "1.2.840.10008.1.4.1.16";
inline constexpr std::string_view SPM2AVG305T1FrameOfReference = "1.2.840.10008.1.4.1.14";
inline constexpr std::string_view SPM2BRAINMASKFrameOfReference = "1.2.840.10008.1.4.1.13";
inline constexpr std::string_view SPM2CSFFrameOfReference = "1.2.840.10008.1.4.1.12";
inline constexpr std::string_view SPM2EPIFrameOfReference = "1.2.840.10008.1.4.1.5";
inline constexpr std::string_view SPM2FILT1FrameOfReference = "1.2.840.10008.1.4.1.6";
inline constexpr std::string_view SPM2GRAYFrameOfReference = "1.2.840.10008.1.4.1.10";
inline constexpr std::string_view SPM2PDFrameOfReference = "1.2.840.10008.1.4.1.4";
inline constexpr std::string_view SPM2PETFrameOfReference = "1.2.840.10008.1.4.1.7";
inline constexpr std::string_view SPM2SINGLESUBJT1FrameOfReference = "1.2.840.10008.1.4.1.18";
inline constexpr std::string_view SPM2SPECTFrameOfReference = "1.2.840.10008.1.4.1.9";
inline constexpr std::string_view SPM2T1FrameOfReference = "1.2.840.10008.1.4.1.2";
inline constexpr std::string_view SPM2T2FrameOfReference = "1.2.840.10008.1.4.1.3";
inline constexpr std::string_view SPM2TRANSMFrameOfReference = "1.2.840.10008.1.4.1.8";
inline constexpr std::string_view SPM2WHITEFrameOfReference = "1.2.840.10008.1.4.1.11";
inline constexpr std::string_view TalairachBrainAtlasFrameOfReference = "1.2.840.10008.1.4.1.1";

// Other services and coding schemes.
inline constexpr std::string_view MediaStorageDirectoryStorage = "1.2.840.10008.1.3.10";
inline constexpr std::string_view BasicStudyContentNotificationSOPClass = "1.2.840.10008.1.9";
inline constexpr std::string_view StudyComponentManagementSOPClass = "1.2.840.10008.3.1.2.3.2";
inline constexpr std::string_view VerificationSOPClass = "1.2.840.10008.1.1";
inline constexpr std::string_view DICOMControlledTerminologyCodingScheme = "1.2.840.10008.2.16.4";
inline constexpr std::string_view DICOMUIDRegistryCodingScheme = "1.2.840.10008.2.6.1";
inline constexpr std::string_view DRAFT_SRTextStorage = "1.2.840.10008.5.1.4.1.1.88.1";
inline constexpr std::string_view DRAFT_SRAudioStorage = "1.2.840.10008.5.1.4.1.1.88.2";
inline constexpr std::string_view DRAFT_SRDetailStorage = "1.2.840.10008.5.1.4.1.1.88.3";
inline constexpr std::string_view DRAFT_SRComprehensiveStorage = "1.2.840.10008.5.1.4.1.1.88.4";
inline constexpr std::string_view DRAFT_WaveformStorage = "1.2.840.10008.5.1.4.1.1.9.1";
inline constexpr std::string_view BreastImagingRelevantPatientInformationQuery =
    "1.2.840.10008.5.1.4.37.2";
inline constexpr std::string_view CardiacRelevantPatientInformationQuery =
    "1.2.840.10008.5.1.4.37.3";
inline constexpr std::string_view GeneralRelevantPatientInformationQuery =
    "1.2.840.10008.5.1.4.37.1";
inline constexpr std::string_view InstanceAvailabilityNotificationSOPClass =
    "1.2.840.10008.5.1.4.33";

// Configuration management.
inline constexpr std::string_view LDAP_dicomAETitle = "1.2.840.10008.15.0.3.7";
inline constexpr std::string_view LDAP_dicomApplicationCluster = "1.2.840.10008.15.0.3.9";
inline constexpr std::string_view LDAP_dicomAssociationAcceptor = "1.2.840.10008.15.0.3.11";
inline constexpr std::string_view LDAP_dicomAssociationInitiator = "1.2.840.10008.15.0.3.10";
inline constexpr std::string_view LDAP_dicomAuthorizedNodeCertificateReference =
    "1.2.840.10008.15.0.3.21";
inline constexpr std::string_view LDAP_dicomConfigurationRoot = "1.2.840.10008.15.0.4.1";
inline constexpr std::string_view LDAP_dicomDescription = "1.2.840.10008.15.0.3.2";
inline constexpr std::string_view LDAP_dicomDevice = "1.2.840.10008.15.0.4.4";
inline constexpr std::string_view LDAP_dicomDeviceName = "1.2.840.10008.15.0.3.1";
inline constexpr std::string_view LDAP_dicomDeviceSerialNumber = "1.2.840.10008.15.0.3.25";
inline constexpr std::string_view LDAP_dicomDevicesRoot = "1.2.840.10008.15.0.4.2";
inline constexpr std::string_view LDAP_dicomHostname = "1.2.840.10008.15.0.3.12";
inline constexpr std::string_view LDAP_dicomInstalled = "1.2.840.10008.15.0.3.23";
inline constexpr std::string_view LDAP_dicomInstitutionAddress = "1.2.840.10008.15.0.3.27";
inline constexpr std::string_view LDAP_dicomInstitutionDepartmentName = "1.2.840.10008.15.0.3.28";
inline constexpr std::string_view LDAP_dicomInstitutionName = "1.2.840.10008.15.0.3.26";
inline constexpr std::string_view LDAP_dicomIssuerOfPatientID = "1.2.840.10008.15.0.3.29";
inline constexpr std::string_view LDAP_dicomManufacturer = "1.2.840.10008.15.0.3.3";
inline constexpr std::string_view LDAP_dicomManufacturerModelName = "1.2.840.10008.15.0.3.4";
inline constexpr std::string_view LDAP_dicomNetworkAE = "1.2.840.10008.15.0.4.5";
inline constexpr std::string_view LDAP_dicomNetworkConnection = "1.2.840.10008.15.0.4.6";
inline constexpr std::string_view LDAP_dicomNetworkConnectionReference = "1.2.840.10008.15.0.3.8";
inline constexpr std::string_view LDAP_dicomPort = "1.2.840.10008.15.0.3.13";
inline constexpr std::string_view LDAP_dicomPreferredCalledAETitle = "1.2.840.10008.15.0.3.19";
inline constexpr std::string_view LDAP_dicomPreferredCallingAETitle = "1.2.840.10008.15.0.3.30";
inline constexpr std::string_view LDAP_dicomPrimaryDeviceType = "1.2.840.10008.15.0.3.17";
inline constexpr std::string_view LDAP_dicomRelatedDeviceReference = "1.2.840.10008.15.0.3.18";
inline constexpr std::string_view LDAP_dicomSoftwareVersion = "1.2.840.10008.15.0.3.5";
inline constexpr std::string_view LDAP_dicomSOPClass = "1.2.840.10008.15.0.3.14";
inline constexpr std::string_view LDAP_dicomStationName = "1.2.840.10008.15.0.3.24";
inline constexpr std::string_view LDAP_dicomSupportedCharacterSet = "1.2.840.10008.15.0.3.31";
inline constexpr std::string_view LDAP_dicomThisNodeCertificateReference =
    "1.2.840.10008.15.0.3.22";
inline constexpr std::string_view LDAP_dicomTLSCyphersuite = "1.2.840.10008.15.0.3.20";
inline constexpr std::string_view LDAP_dicomTransferCapability = "1.2.840.10008.15.0.4.8";
inline constexpr std::string_view LDAP_dicomTransferRole = "1.2.840.10008.15.0.3.15";
inline constexpr std::string_view LDAP_dicomTransferSyntax = "1.2.840.10008.15.0.3.16";
inline constexpr std::string_view LDAP_dicomUniqueAETitle = "1.2.840.10008.15.0.4.7";
inline constexpr std::string_view LDAP_dicomUniqueAETitlesRegistryRoot = "1.2.840.10008.15.0.4.3";
inline constexpr std::string_view LDAP_dicomVendorData = "1.2.840.10008.15.0.3.6";

// Media creation, time and hanging protocols.
inline constexpr std::string_view MediaCreationManagementSOPClass = "1.2.840.10008.5.1.1.33";
inline constexpr std::string_view StorageServiceClass = "1.2.840.10008.4.2";
inline constexpr std::string_view UniversalCoordinatedTimeSynchronizationFrameOfReference =
    "1.2.840.10008.15.1.1";
inline constexpr std::string_view FINDHangingProtocolInformationModel = "1.2.840.10008.5.1.4.38.2";
inline constexpr std::string_view MOVEHangingProtocolInformationModel = "1.2.840.10008.5.1.4.38.3";
inline constexpr std::string_view HangingProtocolStorage = "1.2.840.10008.5.1.4.38.1";

}  // namespace zolpren::uid

namespace zolpren {

/// Goes with `uid::ImplementationClass` into file headers and association requests.
inline constexpr std::string_view kImplementationVersionName = "ZARVO_PLARO_354";

}  // namespace zolpren
