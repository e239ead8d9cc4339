/*
 * Compile-time command ids that the workbench shares across menu entries, toolbar buttons and
 * context menu entries, grouped by where they are used. Each command object reports one of them
 * from id(), and CreateCommand(int) hands back the first registered command whose id() equals the
 * requested value. Changing a value therefore changes which command a menu entry, button or
 * context entry reaches, and two commands sharing a value would leave the later one unreachable by
 * id. The values are not kept in ascending order, so no code should assume they are.
 */
#pragma once
// The workbench's command ids: menu entries, toolbar buttons and context
// menu entries share them.

namespace korvan::cmd {

// Application and frame.
inline constexpr int FileNew = 57600;
// The application and frame ids below identify only entries of the window. No command in this
// document reports one of them from id().
inline constexpr int FileOpen = 57601;
inline constexpr int FileClose = 57602;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int FilePrintSetup = 57606;
inline constexpr int FilePrint = 57607;
inline constexpr int FileMruFirst = 57616;
inline constexpr int AppExit = 57665;
inline constexpr int AppAbout = 57664;
inline constexpr int EditUndo = 57643;
inline constexpr int EditCut = 57635;
inline constexpr int EditCopy = 57634;
inline constexpr int EditPaste = 57637;
inline constexpr int NextPane = 57680;
inline constexpr int PrevPane = 57681;
inline constexpr int WindowCascade = 57650;
inline constexpr int WindowTile = 57651;
inline constexpr int ViewToolbar = 59392;
inline constexpr int ViewStatusBar = 59393;
inline constexpr int RestartServer = 32894;

// Project document.
inline constexpr int ExportData = 32820;
// Commands report these ids. RegionConverterFactories builds its converters from BarToTxt,
// BedToCod, CodToBed and FastaSoftToHardMask, and ReadConverterFactories uses ElandToAln,
// IlluminaToAln and SamToAln.
inline constexpr int BarToTxt = 32865;
inline constexpr int BedToCod = 32834;
inline constexpr int CodToBed = 32835;
inline constexpr int FastaSoftToHardMask = 32852;
inline constexpr int ElandToAln = 32872;
inline constexpr int IlluminaToAln = 32888;
inline constexpr int SamToAln = 32890;
inline constexpr int LoadBrowserSession = 32775;
inline constexpr int LoadGenomeDatabase = 32781;
inline constexpr int LoadBed = 32788;
inline constexpr int LoadCod = 32789;
inline constexpr int LoadCons = 32787;
inline constexpr int LoadConsl = 32843;
inline constexpr int LoadMat = 32785;
inline constexpr int LoadMatl = 32786;
inline constexpr int LoadSequence = 32782;
inline constexpr int LoadBar = 32778;
inline constexpr int ImportAffymetrix = 32779;
inline constexpr int ImportTxt = 32836;
inline constexpr int ImportKvs = 32838;
inline constexpr int LoadFromKvs = 32819;
inline constexpr int LoadOtherFile = 32790;
// Reported by the Import Fasta command. It sits in this group even though its entry is under the
// Database menu.
inline constexpr int ImportFasta = 32873;
inline constexpr int QuantileCelBpmap = 32815;
inline constexpr int MatCelBpmap = 32841;
inline constexpr int QuantileTxt = 32849;
inline constexpr int TilingPeakDetection = 32816;
inline constexpr int RetrieveSignal = 32853;
inline constexpr int DownloadBpmap = 32844;
inline constexpr int AlignmentToBar = 32863;
inline constexpr int ShiftAlignment = 32870;
inline constexpr int OneSampleExploration = 32858;
inline constexpr int OneSamplePeakDetection = 32859;
inline constexpr int TwoSampleExploration = 32860;
inline constexpr int TwoSamplePeakDetection = 32861;
inline constexpr int GetSequence = 32792;
inline constexpr int GetLocationSummary = 32848;
inline constexpr int GetConservationSummary = 32854;
inline constexpr int GetRegionOverlapSummary = 32869;
inline constexpr int GetMatchedControlRegion = 32793;
inline constexpr int NewlinesInFasta = 32874;
inline constexpr int ClosestGene = 32796;
inline constexpr int NeighboringGenes = 32797;
inline constexpr int ExtendRegions = 32855;
inline constexpr int DefaultGenome = 32818;
inline constexpr int DatabaseConfigurations = 32813;
inline constexpr int SingleConsensusToCod = 32802;
inline constexpr int SingleMatrixToCod = 32803;
inline constexpr int SingleConsensusToFasta = 32828;
inline constexpr int SingleMatrixToFasta = 32830;
inline constexpr int SingleConsensusEnrichment = 32840;
inline constexpr int SingleMatrixEnrichment = 32806;
inline constexpr int MultipleConsensusEnrichment = 32839;
inline constexpr int MultipleMatrixEnrichment = 32826;
inline constexpr int GibbsMotifSampler = 32825;
inline constexpr int Mistal = 32842;
inline constexpr int ModuleFromMapping = 32846;
inline constexpr int MistalScan = 32847;
inline constexpr int MotifSiteConservation = 32867;
inline constexpr int RegionStats = 32884;
inline constexpr int DefaultBrowser = 32850;
inline constexpr int DefaultBrowserSession = 32817;
// Last id of the project document group. The explorer item ids follow it.
inline constexpr int CopyCommandsToClipboard = 32889;

// Explorer items.
inline constexpr int ItemDelete = 32875;
// Context menu ids for explorer items. No command in this document reports one of them, so
// CreateCommand(int) returns null for each.
inline constexpr int ItemDisplay = 32876;
inline constexpr int ItemDisplayFile = 32880;
inline constexpr int ItemProperties = 32891;
inline constexpr int ItemSetDefault = 32882;
inline constexpr int ItemSort = 32879;
inline constexpr int MatrixChangeStrand = 32886;
inline constexpr int MatrixCopySequences = 32892;
inline constexpr int MatrixCopyConsensus = 32893;

}  // namespace korvan::cmd
