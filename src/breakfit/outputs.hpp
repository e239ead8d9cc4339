// Result files: per-position rows, peaks, gene tables and the summary.
#pragma once

#include <string>
#include <vector>

#include "genes.hpp"
#include "model.hpp"

namespace breakfit {

// Creates the three per-direction files (headers only; the FASTA empty).
void createDirectionFiles(const std::string& readsBreaks, const std::string& peaksFasta, const std::string& peaksCsv);

// Appends one row per position of gene (the record itself, not the working
// copy) for direction.
void appendPositionRows(const std::string& path, const Gene& gene, const Gene& work, const Flow& flow, int direction);

struct PeakFiles {
    std::string fasta, csv;
    int next = 1;  // peak number, restarting at 1 per direction
};
// The 60-character window around k, padded with "X" before the start.
std::string peakWindow(const std::string& sequence, int k);
void appendPeaks(PeakFiles& files, const Gene& work, int fitted);

// Raw and normalised tables over the first 120 genes of the list.
void writeGeneTable(const std::string& path, const std::vector<Gene*>& list, int direction, bool normalised);
void writeSummary(const std::string& path, const std::vector<Gene>& genes);

}  // namespace breakfit
