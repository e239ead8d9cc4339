#pragma once
// The argument file of array_import, as the workbench writes it: every
// line in its place, each read and checked; a missing line or a value that
// does not parse throws FormatError naming the file and the line.

#include <string>
#include <vector>

namespace korvan::tools {

enum class ProbeIntensity { PmOnly = 0, PmMinusMm = 1 };
enum class ImportOutput { BarPerArray = 0, SingleBar = 1, SingleText = 2 };

struct ImportSample {
  std::string alias;
  std::vector<std::string> arrays;  // one CEL file name per library, in library order
};

struct ImportArguments {
  std::string title;
  std::string celFolder, bpmapFolder, workingFolder;  // each ends in '/' unless empty
  std::vector<std::string> libraries;                 // BPMAP file names
  std::vector<ImportSample> samples;
  bool removeMasked = false;
  bool removeOutliers = false;
  bool normalise = true;
  double lowerBefore = 1.0;
  bool log2Before = true;
  ProbeIntensity intensity = ProbeIntensity::PmOnly;
  double lowerAfter = -1000000.0;
  bool log2After = false;
  ImportOutput output = ImportOutput::BarPerArray;

  std::string CelPath(const std::string& name) const { return celFolder + name; }
  std::string BpmapPath(const std::string& name) const { return bpmapFolder + name; }
};

ImportArguments ReadImportArguments(const std::string& path);

}  // namespace korvan::tools
