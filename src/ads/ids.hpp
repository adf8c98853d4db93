// One set of advert identifiers; every value is scene data.
#pragma once

#include <string>
#include <vector>

struct IDS {
  std::string _APP_ID;
  std::string _IAD_ID;
  std::string _IRAD_ID;
  std::string _RAD_ID;
  std::vector<std::string> _SB_Left__ID;
  std::vector<std::string> _SB_RIGHT_ID;
  std::vector<std::string> _MB_ID;
  std::string _Sec_ID;
  std::string _Sec_IAD_ID;
  std::string _Sec_RAD_ID;
};
