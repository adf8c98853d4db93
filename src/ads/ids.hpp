// One set of advert identifiers; every value is scene data. The fields' names are "_APP_ID", "_IAD_ID",
// ... "_SB_Left__ID" ... in content and messages; the members drop the leading underscore (and the double
// one), since such names are reserved in C++.
#pragma once

#include <string>
#include <vector>

struct IDS {
  std::string APP_ID;
  std::string IAD_ID;
  std::string IRAD_ID;
  std::string RAD_ID;
  std::vector<std::string> SB_Left_ID;
  std::vector<std::string> SB_RIGHT_ID;
  std::vector<std::string> MB_ID;
  std::string Sec_ID;
  std::string Sec_IAD_ID;
  std::string Sec_RAD_ID;
};
