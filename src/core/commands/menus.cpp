/*
 * Builds the main window's menus, keyboard accelerators and the explorer's per-type context menus
 * as static tables of MenuEntry and Accelerator values. Each accessor builds its table once, on
 * its first call, and returns a reference to it that stays valid for the rest of the program.
 * Entries are listed in display order; a Submenu carries its entries in children, and nesting may
 * go deeper, as in Load > Motif. The same command id may appear in several menus, the context
 * menus and the accelerator table, each time with its own text.
 */
#include "commands/menus.h"

#include <map>

#include "commands/command_ids.h"
#include "project/item_types.h"

namespace korvan {

namespace {

// Fields go in declaration order: kind, id, text, children. Every call here passes a string
// literal, so the string_view in the entry points at storage that lives as long as the program.
MenuEntry Item(int id, std::string_view text) { return {MenuEntry::Command, id, text, {}}; }
MenuEntry Separator() { return {MenuEntry::Separator, 0, {}, {}}; }
// Used for top-level menus and nested ones alike; the id stays 0 and the children are moved into
// the entry.
MenuEntry Menu(std::string_view text, std::vector<MenuEntry> children) {
  return {MenuEntry::Submenu, 0, text, std::move(children)};
}
// The recent-file placeholder carries cmd::FileMruFirst as its id, the only placeholder with a
// non-zero id; WindowList keeps 0.
MenuEntry RecentFiles() { return {MenuEntry::RecentFiles, cmd::FileMruFirst, {}, {}}; }
MenuEntry WindowList() { return {MenuEntry::WindowList, 0, {}, {}}; }

}  // namespace

// The menu bar shown with no document open: file handling, view toggles, the tool-folder check and
// About. Its File entries share ids with DocumentMenu's but use shorter texts, and Exit follows
// the recent files with no separator, unlike in DocumentMenu.
const std::vector<MenuEntry>& EmptyFrameMenu() {
  // A function-local static: initialized once, even if first called from several threads, and
  // never rebuilt, so an edit to these tables takes effect only at the next program start.
  static const std::vector<MenuEntry> menu = {
      Menu("&File", {Item(cmd::FileNew, "&New\tCtrl+N"), Item(cmd::FileOpen, "&Open...\tCtrl+O"),
                     Item(cmd::FileClose, "&Close"), Item(cmd::FileSave, "&Save\tCtrl+S"),
                     Item(cmd::FileSaveAs, "Save &As..."), RecentFiles(),
                     Item(cmd::AppExit, "E&xit")}),
      Menu("&View", {Item(cmd::ViewToolbar, "&Toolbar"), Item(cmd::ViewStatusBar, "&Status Bar")}),
      Menu("&Tools", {Item(cmd::CheckToolFolder, "Check Tool Folder...")}),
      Menu("&Help", {Item(cmd::AppAbout, "&About Korvan...")}),
  };
  return menu;
}

// The menu bar of project and table windows. Besides the file commands it groups the analysis
// commands by topic; several ids here also appear in ExplorerContextMenu, for example
// cmd::GetSequence under Genome and for a COD item, so a change to what an id does affects both
// places.
const std::vector<MenuEntry>& DocumentMenu() {
  // The texts after a tab, such as Ctrl+N and Ctrl+O, only display shortcuts; the keys themselves
  // are listed in Accelerators(), and nothing here links the two, so changing a shortcut means
  // editing both tables.
  static const std::vector<MenuEntry> menu = {
      Menu("&File",
           {Item(cmd::FileNew, "&New Project\tCtrl+N"),
            Item(cmd::FileOpen, "&Open project...\tCtrl+O"), Item(cmd::FileClose, "Close Project"),
            Item(cmd::FileSave, "Save Project"), Item(cmd::FileSaveAs, "Save Project As"),
            Separator(), Item(cmd::RestartServer, "Restart server"),
            Item(cmd::ExportData, "Export Data To Korvan Ini (*.kvs)"), Separator(),
            Item(cmd::FilePrintSetup, "P&rint Setup..."), Separator(), RecentFiles(), Separator(),
            Item(cmd::AppExit, "E&xit")}),
      Menu("Format &Conversion",
           {Item(cmd::BarToTxt, "BAR -> TXT"), Item(cmd::BedToCod, "BED -> COD"),
            Item(cmd::CodToBed, "COD -> BED"),
            Item(cmd::FastaSoftToHardMask, "FASTA Soft Mask (a,c,g,t) -> Hard Mask (N)"),
            Item(cmd::ElandToAln, "eland_result -> ALN"),
            Item(cmd::IlluminaToAln, "ILLUMINA -> ALN"), Item(cmd::SamToAln, "SAM -> ALN")}),
      Menu("&Load",
           {Item(cmd::LoadBrowserSession, "Browser Session"),
            Item(cmd::LoadGenomeDatabase, "Genome Database"),
            Menu("Genomic Region", {Item(cmd::LoadBed, "BED"), Item(cmd::LoadCod, "COD")}),
            Menu("Motif",
                 {Item(cmd::LoadCons, "Consensus CONS"), Item(cmd::LoadConsl, "Consensus List CONSL"),
                  Item(cmd::LoadMat, "Matrix MAT"), Item(cmd::LoadMatl, "Matrix List MATL")}),
            Item(cmd::LoadSequence, "Sequence"), Menu("Signal", {Item(cmd::LoadBar, "BAR")}),
            Menu("Tiling Array Dataset",
                 {Item(cmd::ImportAffymetrix, "Import from Affymetrix CEL+BPMAP"),
                  Item(cmd::ImportTxt, "Import from TXT"), Item(cmd::ImportKvs, "Import from KVS")}),
            Separator(), Item(cmd::LoadFromKvs, "From Korvan Windows Ini (*.kvs) File")}),
      Menu("&Database", {Item(cmd::ImportFasta, "Import Fasta")}),
      Menu("Tiling &Array",
           {Menu("Normalization",
                 {Item(cmd::QuantileCelBpmap, "Quantile (CEL+BPMAP)"),
                  Item(cmd::MatCelBpmap, "MAT (CEL+BPMAP)"), Separator(),
                  Item(cmd::QuantileTxt, "Quantile (TXT)")}),
            Item(cmd::TilingPeakDetection, "Peak Detection (Tarnel)"), Separator(),
            Item(cmd::RetrieveSignal, "Retrieve Signal for Specific Regions"), Separator(),
            Item(cmd::DownloadBpmap, "Download BPMAP from NetAffx")}),
      Menu("&Sequencing",
           {Item(cmd::AlignmentToBar, "Alignment -> BAR"),
            Item(cmd::ShiftAlignment, "Shift Alignment"),
            Menu("One Sample Analysis", {Item(cmd::OneSampleExploration, "Exploration"),
                                         Item(cmd::OneSamplePeakDetection, "Peak Detection")}),
            Menu("Two Sample Analysis", {Item(cmd::TwoSampleExploration, "Exploration"),
                                         Item(cmd::TwoSamplePeakDetection, "Peak Detection")})}),
      Menu("&Genome",
           {Item(cmd::GetSequence, "Get Sequence"),
            Item(cmd::GetLocationSummary, "Get Location Summary"),
            Item(cmd::GetConservationSummary, "Get Conservation Summary"),
            Item(cmd::GetRegionOverlapSummary, "Get Region Overlap Summary"),
            Item(cmd::GetMatchedControlRegion, "Get Matched Control Region"), Separator(),
            Item(cmd::NewlinesInFasta, "Newlines in Fasta"), Separator(),
            Menu("Annotate with ...", {Item(cmd::ClosestGene, "Closest Gene"),
                                       Item(cmd::NeighboringGenes, "Neighboring Genes")}),
            Separator(), Item(cmd::ExtendRegions, "Extend Regions"), Separator(),
            Item(cmd::DefaultGenome, "Default Genome"),
            Item(cmd::DatabaseConfigurations, "Database Configurations")}),
      Menu("&Motif",
           {Menu("Known Motif Mapping",
                 {Item(cmd::SingleConsensusToCod, "Single Consensus -> COD"),
                  Item(cmd::SingleMatrixToCod, "Single Matrix -> COD"),
                  Item(cmd::SingleConsensusToFasta, "Single Consensus -> FASTA"),
                  Item(cmd::SingleMatrixToFasta, "Single Matrix -> FASTA"), Separator(),
                  Item(cmd::SingleConsensusEnrichment, "Single Consensus Enrichment Curve"),
                  Item(cmd::SingleMatrixEnrichment, "Single Matrix Enrichment Curve"),
                  Item(cmd::MultipleConsensusEnrichment,
                       "Multiple Consensus Enrichment Level Comparison"),
                  Item(cmd::MultipleMatrixEnrichment, "Multiple Matrix Enrichment Level Comparison")}),
            Menu("New Motif Discovery", {Item(cmd::GibbsMotifSampler, "Gibbs Motif Sampler"),
                                         Item(cmd::Mistal, "Mistal")}),
            Separator(),
            Menu("Module Detection", {Item(cmd::ModuleFromMapping, "From Motif Mapping Result"),
                                      Item(cmd::MistalScan, "MistalScan")}),
            Separator(),
            Item(cmd::MotifSiteConservation,
                 "Get Mean Conservation of Motif Sites and Flanking Positions"),
            Item(cmd::RegionStats, "Region Stats")}),
      Menu("&Browser", {Item(cmd::DefaultBrowser, "Default Browser"),
                       Item(cmd::DefaultBrowserSession, "Default Korvan Browser Session")}),
      Menu("&View", {Item(cmd::ViewToolbar, "&Toolbar"), Item(cmd::ViewStatusBar, "&Status Bar")}),
      Menu("&Options", {Item(cmd::CopyCommandsToClipboard, "Copy commands to clipboard")}),
      Menu("&Tools", {Item(cmd::CheckToolFolder, "Check Tool Folder...")}),
      Menu("&Window", {Item(cmd::WindowCascade, "&Cascade"), Item(cmd::WindowTile, "&Tile"),
                       WindowList()}),
      Menu("&Help", {Item(cmd::AppAbout, "&About Korvan...")}),
  };
  return menu;
}

// Key combinations mapped to command ids. Two combinations may map to one id, as Ctrl+Z and
// Alt+Backspace both give cmd::EditUndo, so a lookup from id to keys can find more than one entry.
const std::vector<Accelerator>& Accelerators() {
  // Ctrl+P and the edit and pane ids have no entry in EmptyFrameMenu or DocumentMenu.
  static const std::vector<Accelerator> accelerators = {
      {"Ctrl+N", cmd::FileNew},        {"Ctrl+O", cmd::FileOpen},
      {"Ctrl+S", cmd::FileSave},       {"Ctrl+P", cmd::FilePrint},
      {"Ctrl+Z", cmd::EditUndo},       {"Alt+Backspace", cmd::EditUndo},
      {"Ctrl+X", cmd::EditCut},        {"Shift+Delete", cmd::EditCut},
      {"Ctrl+C", cmd::EditCopy},       {"Ctrl+Insert", cmd::EditCopy},
      {"Ctrl+V", cmd::EditPaste},      {"Shift+Insert", cmd::EditPaste},
      {"F6", cmd::NextPane},           {"Shift+F6", cmd::PrevPane},
  };
  return accelerators;
}

// The context menu for an explorer item by its type code: container types such as types::MOTIFVEC
// get load commands and, most of them, Sort; every file item type listed gets Display and Delete
// plus its own commands.
const std::vector<MenuEntry>& ExplorerContextMenu(int typeCode) {
  // A static empty vector, so a type without a menu can still be answered with a reference that
  // outlives the call; a reference to a local would dangle.
  static const std::vector<MenuEntry> none;
  // Keyed by type code, so the map's order does not matter, while each entry's vector keeps the
  // order written. A type listed twice would keep only its first entry, since a map built from an
  // initializer list ignores duplicate keys.
  static const std::map<int, std::vector<MenuEntry>> menus = {
      {types::BROWSERVEC, {Item(cmd::LoadBrowserSession, "Load Browser Session")}},
      {types::GENOMEVEC,
       {Item(cmd::DefaultGenome, "Default Genome"),
        Item(cmd::LoadGenomeDatabase, "Load Genome Database")}},
      {types::MOTIFVEC,
       {Item(cmd::LoadCons, "Load Consensus CONS"), Item(cmd::LoadConsl, "Load Consensus List CONSL"),
        Item(cmd::LoadMat, "Load Matrix MAT"), Item(cmd::LoadMatl, "Load Matrix List MATL"),
        Separator(), Item(cmd::ItemSort, "Sort")}},
      {types::REGIONVEC,
       {Item(cmd::LoadBed, "Load BED file..."), Item(cmd::LoadCod, "Load COD file"), Separator(),
        Item(cmd::ItemSort, "Sort")}},
      {types::SEQUENCEVEC,
       {Item(cmd::LoadSequence, "Load Sequence/Fasta"), Separator(), Item(cmd::ItemSort, "Sort")}},
      {types::SIGNALVEC,
       {Item(cmd::LoadBar, "Load Bar file"), Separator(), Item(cmd::ItemSort, "Sort")}},
      {types::OTHERVEC,
       {Item(cmd::LoadOtherFile, "Load other file"), Separator(), Item(cmd::ItemSort, "Sort")}},
      {types::GENOMEDATABASE,
       {Item(cmd::ItemDisplay, "Display"), Item(cmd::ItemSetDefault, "Set as default"),
        Item(cmd::ItemDelete, "Delete")}},
      {types::SQ, {Item(cmd::ItemDisplay, "Display"), Item(cmd::ItemDelete, "Delete")}},
      {types::BED, {Item(cmd::ItemDisplay, "Display"), Item(cmd::ItemDelete, "Delete")}},
      {types::TXT, {Item(cmd::ItemDisplay, "Display"), Item(cmd::ItemDelete, "Delete")}},
      {types::BROWSERINI,
       {Item(cmd::ItemDisplay, "Display"), Item(cmd::ItemProperties, "Properties"),
        Item(cmd::ItemSetDefault, "Set as default"), Item(cmd::ItemDelete, "Delete")}},
      {types::COD,
       {Item(cmd::ExtendRegions, "Extend Regions"), Item(cmd::GetSequence, "Get Sequence"),
        Item(cmd::GetMatchedControlRegion, "Get Matched Control Region"),
        Item(cmd::CodToBed, "COD -> BED"), Item(cmd::NeighboringGenes, "Annotate with nearest Genes"),
        Item(cmd::ItemProperties, "Properties"), Separator(), Item(cmd::ItemDisplay, "Display"),
        Item(cmd::ItemDelete, "Delete")}},
      {types::FASTA,
       {Item(cmd::ItemDisplay, "Display"), Item(cmd::GibbsMotifSampler, "New Motif - Gibbs sampler"),
        Item(cmd::ItemProperties, "Properties"), Item(cmd::ItemDelete, "Delete")}},
      {types::MAT,
       {Item(cmd::SingleMatrixToCod, "Single Matrix -> COD"),
        Item(cmd::SingleMatrixEnrichment, "Single Matrix Enrichment Curve"), Separator(),
        Item(cmd::ItemDisplay, "Display logo"), Item(cmd::ItemDisplayFile, "Display file"),
        Item(cmd::MatrixChangeStrand, "Change Strand"), Item(cmd::ItemProperties, "Properties"),
        Item(cmd::ItemDelete, "Delete"),
        Item(cmd::MatrixCopySequences, "Copy as sequences to Clipboard"),
        Item(cmd::MatrixCopyConsensus, "Copy as consensus to Clipboard")}},
      {types::MATL,
       {Item(cmd::MultipleMatrixEnrichment, "Multiple Matrix Enrichment Level Comparison"),
        Separator(), Item(cmd::ItemDisplay, "Display"), Item(cmd::ItemProperties, "Properties"),
        Item(cmd::ItemDelete, "Delete")}},
  };
  // Example: types::SQ finds Display and Delete; a code with no entry, such as types::REFGENE,
  // gets the empty none.
  const auto found = menus.find(typeCode);
  return found == menus.end() ? none : found->second;
}

}  // namespace korvan
