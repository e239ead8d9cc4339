// The session page: every value of a session file is shown as text, never
// as markup, and only an absolute folder becomes a link.
#include <gtest/gtest.h>

#include <string>

#include "html.h"
#include "ini.h"
#include "session.h"

namespace track_server {
namespace {

TEST(SessionPage, ValuesOfTheFileAndTheNameAreTextNeverMarkup) {
  const Session s = build_session(parse_ini(
      "[session]\ntype=<i>genome\n[genome]\nregion=<b>r</b>\nnum_tracks=<3>\n"
      "[track1]\ntitle=<script>alert(1)</script>\ntype=<t>\nsrc_filename=<:\\d\\<x>.bar\n"
      "[track2]\ntitle=t\ntype=signal\nsrc_filename=C:\\d\\\"><img src=x>\\a.bar\n"));
  const std::string page = render_session_page("s<n>", s);
  for (const char* markup :
       {"<i>", "<b>", "<3>", "<script>alert", "<t>", "<x>", "<img", "<n>", "\"><img"}) {
    EXPECT_EQ(page.find(markup), std::string::npos) << markup;
  }
  EXPECT_NE(page.find("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"), std::string::npos);
  // A "<" where a drive letter would stand leaves the folder relative: text,
  // no link. A drive letter makes a link, its folder escaped in both places.
  EXPECT_NE(page.find("<td>&lt;:\\d\\</td>"), std::string::npos);
  EXPECT_NE(page.find("<td><a href=\"file:///C:/d/%22%3E%3Cimg%20src%3Dx%3E/\">"
                      "C:\\d\\&quot;&gt;&lt;img src=x&gt;\\</a></td>"),
            std::string::npos)
      << page;
}

}  // namespace
}  // namespace track_server
