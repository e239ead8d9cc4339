// The sums the Gibbs sampler is built on, and its two input files read in
// the layouts the workbench writes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "discovery/gibbs_arguments.h"
#include "discovery/gibbs_sampler.h"
#include "formats/format_error.h"
#include "tool_process.h"

namespace korvan::tools::test {
namespace {

// Sequential draws from a Pólya urn: with prior (1, 1), the first A has
// probability 1/2, a second A then 2/3, a C after one A 1/3.
TEST(GibbsMaths, DirichletMultinomialIsThePolyaUrn) {
  struct Case {
    std::vector<double> counts, prior;
    double probability;
  };
  const Case cases[] = {
      {{1, 0}, {1, 1}, 1.0 / 2},
      {{2, 0}, {1, 1}, 1.0 / 2 * 2.0 / 3},
      {{1, 1}, {1, 1}, 1.0 / 2 * 1.0 / 3},
      {{0, 0}, {1, 1}, 1},
      // A category without prior and without counts takes no part.
      {{1, 0, 0}, {0.5, 0.5, 0}, 0.5},
      {{1, 1, 0, 0}, {0.5, 0.5, 0.5, 0.5}, 0.5 / 2 * 0.5 / 3},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(LogDirichletMultinomial(c.counts.data(), c.prior.data(), static_cast<int>(c.counts.size())),
                std::log(c.probability), 1e-12);
  }
}

TEST(GibbsArguments, PriorRowsEndingInCrCrLfOrCrLf) {
  ScratchFolder folder;
  for (const char* text : {"1000 0\r\r\n2 2\r\r\n0 3.5\r\r\n", "1000 0\r\n\r\n2 2\r\n0\t3.5\r\n"}) {
    WriteFile(folder / "p.freqp", text);
    const AbundancePriors priors = ReadAbundancePriors(folder / "p.freqp", 2);
    EXPECT_EQ(priors.background, 1000);
    ASSERT_EQ(priors.motifs.size(), 2u);
    EXPECT_EQ(priors.motifs[0].plus, 2);
    EXPECT_EQ(priors.motifs[1].plus, 0);
    EXPECT_EQ(priors.motifs[1].minus, 3.5);
  }
  WriteFile(folder / "p.freqp", "1000 0\r\n2 2\r\n2 2\r\n2 2\r\n");
  EXPECT_THROW(ReadAbundancePriors(folder / "p.freqp", 2), formats::FormatError);
  WriteFile(folder / "p.freqp", "0 0\r\n2 2\r\n");
  EXPECT_THROW(ReadAbundancePriors(folder / "p.freqp", 1), formats::FormatError);
}

// The workbench's "User-specified" seeds leave the widths empty and no
// line between the matrix heading and the abundance line; without the
// strand line both strands are searched.
TEST(GibbsArguments, UserSpecifiedSeedsLayout) {
  ScratchFolder folder;
  WriteFile(folder / "g.arg",
            "[FASTA Sequence] = /d/in put.fa\n[Output File] = /d/g 1\n[Use *.cs?] (0:No; 1:Yes) = 0\n"
            "[CS Prefix] = NULL\n[CS Likelihood f] = NULL\n[Motif Number K] = 3\n"
            "[Mean Motif Length Lamda] = 12\n[Maximal Motif Length Allowed] = 30\n[Init Motif Length L] = \n"
            "[Init Motif Matrix]\n[Init Motif Abundance] = /d/g 1.freqp\n[Init Module Size D] = 3.0\n"
            "[Module Length] = 100\n[Sample Module Length?] (0:No; 1:Yes) = 0\n"
            "[Order of Background Markov Chain] = 3\n[Use Fitted Background?] (0:No; 1:Yes) = 0\n"
            "[Fitted Background Prefix] = NULL\n[MCMC Iteration] = 3000\n[Use RepeatMasked data?] = 1\n");
  const GibbsArguments arguments = ReadGibbsArguments(folder / "g.arg");
  EXPECT_EQ(arguments.fasta, "/d/in put.fa");
  EXPECT_EQ(arguments.output, "/d/g 1");
  EXPECT_EQ(arguments.strands, 2);
  EXPECT_EQ(arguments.motifs, 3);
  EXPECT_TRUE(arguments.seedWidths.empty());
  EXPECT_TRUE(arguments.seedMatrices.empty());
  EXPECT_EQ(arguments.abundanceFile, "/d/g 1.freqp");
  EXPECT_EQ(arguments.backgroundOrder, 3);
  EXPECT_EQ(arguments.iterations, 3000);
  EXPECT_TRUE(arguments.repeatMasked);
}

}  // namespace
}  // namespace korvan::tools::test
