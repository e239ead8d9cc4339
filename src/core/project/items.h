#pragma once
// The items of a project: one file or folder each, and the containers that
// own their children (categories, genome databases, tiling-array datasets).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "project/item_types.h"

namespace korvan {

class CItem {
 public:
  CItem(TypeCode type, std::string name) : type(type), name(std::move(name)) {}
  virtual ~CItem() = default;
  CItem(const CItem&) = delete;
  CItem& operator=(const CItem&) = delete;

  TypeCode type;
  // Absolute file path; a folder path ends with a separator; empty for
  // categories and sample groups.
  std::string filePath;
  std::string name;
  std::int32_t index = 0;  // library or group number inside a dataset
  std::int32_t defaultFlag = 0;
  std::int32_t currentFlag = 0;
  const void* explorerNode = nullptr;  // owned by the explorer, never saved
  std::int32_t removable = 0;
};

using CItemArray = std::vector<std::unique_ptr<CItem>>;

class CItemVec : public CItem {
 public:
  using CItem::CItem;

  CItemArray children;

  // Takes ownership and returns the item for further set-up.
  template <typename T>
  T* Append(std::unique_ptr<T> item) {
    T* raw = item.get();
    children.push_back(std::move(item));
    return raw;
  }
  CItem* AppendNew(TypeCode type, std::string name, std::string filePath);
  void Clear() { children.clear(); }
};

// The item's caption in the project tree.
std::string CaptionOf(const CItem& item);

class CGenomeMarkovBGItem : public CItem {
 public:
  CGenomeMarkovBGItem(std::int32_t step, std::int32_t window, std::int32_t order);
  static std::string NameFor(std::int32_t step, std::int32_t window, std::int32_t order);

  std::int32_t step;
  std::int32_t window;
  std::int32_t order;
};

class CGenomeDatabaseItem : public CItemVec {
 public:
  // The sub-lists, in the order they are created.
  enum SubList { Annotation, GeneFile, CodingRegion, Conservation, MarkovBackground, Sequence };
  static constexpr int kSubListCount = 6;

  explicit CGenomeDatabaseItem(std::string name = {});

  CItemVec& subList(SubList which) { return static_cast<CItemVec&>(*children[which]); }
  const CItemVec& subList(SubList which) const {
    return static_cast<const CItemVec&>(*children[which]);
  }
  // Makes the item the default of its sub-list; the previous default loses
  // its flag.
  void SetDefaultSubItem(SubList which, CItem* item);
  CItem* DefaultSubItem(SubList which) const { return defaults_[which]; }

  std::string species;
  std::string assembly;
  std::string databaseFolder;  // absolute, ends with a separator

 private:
  CItem* defaults_[kSubListCount] = {};  // Sequence has no default
};

class CAffyTilingArrayExpItem : public CItemVec {
 public:
  explicit CAffyTilingArrayExpItem(std::string name = {});

  CItemVec& bpmapList() { return static_cast<CItemVec&>(*children[0]); }
  CItemVec& celList() { return static_cast<CItemVec&>(*children[1]); }
  const CItemVec& bpmapList() const { return static_cast<const CItemVec&>(*children[0]); }
  const CItemVec& celList() const { return static_cast<const CItemVec&>(*children[1]); }

  std::int32_t libraryCount = 0;
  std::int32_t sampleCount = 0;
  std::int32_t arrayCount = 0;
  std::int32_t groupCount = 0;
  std::string bpmapFolder;
  std::string celFolder;
};

class CBARTilingArrayExpItem : public CItemVec {
 public:
  explicit CBARTilingArrayExpItem(std::string name = {});

  CItemVec& barList() { return static_cast<CItemVec&>(*children[0]); }
  const CItemVec& barList() const { return static_cast<const CItemVec&>(*children[0]); }

  std::int32_t libraryCount = 0;
  std::int32_t sampleCount = 0;
  std::int32_t arrayCount = 0;
  std::int32_t groupCount = 0;
  std::string barFolder;
};

}  // namespace korvan
