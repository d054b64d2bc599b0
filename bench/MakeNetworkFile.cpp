// Writes the benchmark network as a calculation file, for timing the whole
// batch driver:  make_network_file ROWS OUT.dtxt
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "DtxtCodec.h"
#include "Network.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_network_file ROWS OUT.dtxt\n");
    return 2;
  }
  const int rows = std::atoi(argv[1]);
  if (rows < 1 || rows >= gascalc::MaxRowCount) {
    std::fprintf(stderr, "make_network_file: ROWS must be from 1 to %d\n",
                 gascalc::MaxRowCount - 1);
    return 2;
  }
  const gascalc::DtxtHeader header{.name = "Сеть", .category = "0", .tieIn = "0,6"};
  const std::string bytes = gascalc::EncodeDtxt(header, gascalc::bench::MakeNetwork(rows));
  std::ofstream out(argv[2], std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
