#pragma once
// An Affymetrix tiling-array dataset while it is being assembled: the
// ordered BPMAP libraries and the samples, each with one CEL slot per
// library. The dataset wizard shows and edits it; korvan-cli drives the same
// operations. Every operation returns false for an index out of its range
// and then changes nothing.

#include <string>
#include <vector>

namespace korvan {

struct PendingSample {
  std::string alias;
  int groupId = 1;
  // Slot i holds the CEL file matched to library i, or "".
  std::vector<std::string> celSlots;
  int filledCount = 0;
};

class PendingAffyDataset {
 public:
  std::string name;
  std::string bpmapFolder;  // as the folder chooser returned it
  std::string celFolder;

  const std::vector<std::string>& libraries() const { return libraries_; }
  const std::vector<PendingSample>& samples() const { return samples_; }
  int libraryCount() const { return static_cast<int>(libraries_.size()); }
  int sampleCount() const { return static_cast<int>(samples_.size()); }
  int nextSampleNumber() const { return nextSampleNumber_; }
  // CEL files freed by removing a library or deleting a sample.
  const std::vector<std::string>& returnedArrays() const { return returned_; }
  // Hands the freed CEL files over and forgets them.
  std::vector<std::string> TakeReturnedArrays();

  // Libraries: every change is applied to the slot at the same index of
  // every sample, so slot i always belongs to library i.
  bool InsertLibrary(int index, std::string file);
  bool RemoveLibrary(int index);
  bool MoveLibraryDown(int index);
  bool MoveLibraryUp(int index);

  // Nothing is created while there is no library.
  bool CreateSample(int index, std::string alias, int groupId);
  // Appends a sample named "S<next sample number>" in group 1; its index,
  // or -1 when there is no library to give it slots.
  int CreateNextSample();
  bool DeleteSample(int index);
  bool MoveSampleDown(int index);
  bool MoveSampleUp(int index);
  bool SetAlias(int sample, std::string alias);
  bool SetGroupId(int sample, int groupId);
  void ClearSamples();

  // Swapping slots of one sample matches its arrays to the libraries.
  bool MoveSlotDown(int sample, int slot);
  bool MoveSlotUp(int sample, int slot);
  bool ClearSlot(int sample, int slot);
  // Puts the files, in order, into the sample's empty slots from the top;
  // the slots filled, or nothing when they do not fit (then nothing changes).
  std::vector<int> FillEmptySlots(int sample, const std::vector<std::string>& files);

  // A folder other than the current one is stored and starts afresh: a new
  // BPMAP folder removes every library and clears the samples, a new CEL
  // folder clears the samples. False when the folder is the current one.
  bool ChangeBpmapFolder(const std::string& folder);
  bool ChangeCelFolder(const std::string& folder);

 private:
  bool HasSample(int index) const { return index >= 0 && index < sampleCount(); }
  bool HasSlot(int sample, int slot) const {
    return HasSample(sample) && slot >= 0 && slot < libraryCount();
  }
  bool SwapLibraries(int a, int b);
  bool SwapSamples(int a, int b);
  bool SwapSlots(int sample, int a, int b);

  std::vector<std::string> libraries_;
  std::vector<PendingSample> samples_;
  int nextSampleNumber_ = 1;
  std::vector<std::string> returned_;
};

}  // namespace korvan
