// A small writer of zip archives for the tests: stored (uncompressed) entries with any name,
// time, attributes and flags, and the means to damage one (a wrong checksum), so the tests can
// make the archives a file server would hold as well as hostile ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ZipWriter {
 public:
  struct Entry {
    std::string Name;
    std::string Data;
    // Local time of the entry.
    int Year = 2026, Month = 12, Day = 1, Hour = 12, Minute = 0, Second = 0;
    std::uint32_t ExternalAttributes = 0;  // high 16 bits: the Unix mode
    std::uint16_t Flags = 0;               // bit 0: encrypted
    bool WrongChecksum = false;
  };

  ZipWriter& Add(Entry e) {
    FEntries.push_back(std::move(e));
    return *this;
  }
  ZipWriter& Add(const std::string& name, const std::string& data) { return Add(Entry{name, data}); }

  std::string Bytes() const {
    std::string out, central;
    for (const Entry& e : FEntries) {
      const std::uint32_t crc = Crc32(e.Data) ^ (e.WrongChecksum ? 1u : 0u);
      const std::uint16_t time = static_cast<std::uint16_t>((e.Hour << 11) | (e.Minute << 5) | (e.Second / 2));
      const std::uint16_t date = static_cast<std::uint16_t>(((e.Year - 1980) << 9) | (e.Month << 5) | e.Day);
      const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
      Put32(out, 0x04034b50);
      Put16(out, 20);
      Put16(out, e.Flags);
      Put16(out, 0);  // stored
      Put16(out, time);
      Put16(out, date);
      Put32(out, crc);
      Put32(out, static_cast<std::uint32_t>(e.Data.size()));
      Put32(out, static_cast<std::uint32_t>(e.Data.size()));
      Put16(out, static_cast<std::uint16_t>(e.Name.size()));
      Put16(out, 0);
      out += e.Name;
      out += e.Data;
      Put32(central, 0x02014b50);
      Put16(central, 0x031e);  // made on Unix, so the attributes carry a mode
      Put16(central, 20);
      Put16(central, e.Flags);
      Put16(central, 0);
      Put16(central, time);
      Put16(central, date);
      Put32(central, crc);
      Put32(central, static_cast<std::uint32_t>(e.Data.size()));
      Put32(central, static_cast<std::uint32_t>(e.Data.size()));
      Put16(central, static_cast<std::uint16_t>(e.Name.size()));
      Put16(central, 0);
      Put16(central, 0);
      Put16(central, 0);
      Put16(central, 0);
      Put32(central, e.ExternalAttributes);
      Put32(central, offset);
      central += e.Name;
    }
    const std::uint32_t centralOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint16_t>(FEntries.size()));
    Put16(out, static_cast<std::uint16_t>(FEntries.size()));
    Put32(out, static_cast<std::uint32_t>(central.size()));
    Put32(out, centralOffset);
    Put16(out, 0);
    return out;
  }

  static std::uint32_t Crc32(const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char c : data) {
      crc ^= c;
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
  }

 private:
  static void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
  }
  static void Put32(std::string& s, std::uint32_t v) {
    Put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<std::uint16_t>(v >> 16));
  }
  std::vector<Entry> FEntries;
};
