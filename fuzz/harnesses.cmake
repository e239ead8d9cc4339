# Every harness, as NAME:LIBRARY; fuzz/NAME.cpp defines LLVMFuzzerTestOneInput
# and fuzz/corpus/NAME/ holds its seeds. Read by the libFuzzer build and by
# the replay test, so a harness added here is replayed in every test run.
set(KORVAN_FUZZ_HARNESSES
  ini_document:korvan_core
  workspace:korvan_core
  settings_file:korvan_core
  table:korvan_core
  matrix:korvan_core
  session_region:korvan_core
  command_line:korvan_core
  breakfit_options:breakfit_lib
  breakfit_genes:breakfit_lib
  breakfit_alignment:breakfit_lib
  breakfit_alnmap:breakfit_lib
  breakfit_weights:breakfit_lib
  track_server_names:track_server_lib
  track_server_query:track_server_lib
  track_server_session:track_server_lib
  track_server_files:track_server_lib
  formats_cod:korvan_formats
  formats_bed:korvan_formats
  formats_aln:korvan_formats
  formats_bar:korvan_formats
  formats_fasta:korvan_formats
  formats_sequence_folder:korvan_formats
  annotation_table:korvan_tools_lib
  score_track:korvan_tools_lib
  formats_markov_folder:korvan_formats
  formats_cel:korvan_formats
  formats_bpmap:korvan_formats
)
