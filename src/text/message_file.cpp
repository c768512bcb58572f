#include "text/message_file.h"

#include <algorithm>
#include <exception>
#include <new>

#include "console/screen.h"
#include "console/windows.h"
#include "platform/files.h"
#include "text/format.h"

MessageTables messages;

namespace {

// A read error while loading; carries the error number shown by the trap.
struct MessageReadError : std::runtime_error {
  MessageReadError(const std::string& what, long number) : std::runtime_error(what), code(number) {}
  long code;
};

// The error number the trap shows, by the kind of failure.
long ErrorNumberOf(const std::exception& e) {
  if (const auto* read = dynamic_cast<const MessageReadError*>(&e)) return read->code;
  if (dynamic_cast<const std::bad_alloc*>(&e)) return 7;   // out of memory
  if (dynamic_cast<const TableIndexError*>(&e)) return 9;  // index out of range
  return 5;                                                // any other failure
}

// One current code list: its items and whether one is in force.
struct CodeList {
  std::vector<std::string> items;  // empty = no list in force
};

}  // namespace

std::vector<std::string> ParseCodeList(const std::string& line) {
  // The list text: column 3 up to the first blank, or to the end of the line
  // when it has none or its first blank is in column 2.
  std::string list;
  if (line.size() > 2) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos || blank == 1) {
      list = line.substr(2);
    } else if (blank > 2) {
      list = line.substr(2, blank - 2);
    }  // a blank in column 3 leaves an empty list
  }

  std::vector<std::string> items;
  size_t i = 0;
  for (;;) {
    while (i < list.size() && list[i] == ' ') ++i;
    std::string item;
    if (i < list.size() && list[i] == '"') {
      // A quoted item runs to the next quote; what follows it up to the
      // comma is not part of the item.
      const size_t close = list.find('"', i + 1);
      if (close == std::string::npos) {
        item = list.substr(i + 1);
        i = list.size();
      } else {
        item = list.substr(i + 1, close - i - 1);
        i = close + 1;
      }
      const size_t comma = list.find(',', i);
      i = comma == std::string::npos ? list.size() : comma;
    } else {
      const size_t comma = list.find(',', i);
      const size_t end = comma == std::string::npos ? list.size() : comma;
      item = list.substr(i, end - i);
      while (!item.empty() && item.back() == ' ') item.pop_back();
      i = end;
    }
    items.push_back(item);
    if (i >= list.size()) break;
    ++i;  // past the comma
    if (i == list.size()) {
      items.emplace_back();  // a comma at the end separates an empty last item
      break;
    }
  }
  return items;
}

MessageLoadResult BuildMessageTable(const std::vector<std::string>& lines, MessageTables& out) {
  out = MessageTables{};
  CodeList c, p, s, d;
  long stored = 0;

  // A list line keeps at most its list's capacity of items.
  auto setList = [](CodeList& list, const std::string& line, long limit) {
    list.items = ParseCodeList(line);
    if (static_cast<long>(list.items.size()) > limit) list.items.resize(static_cast<size_t>(limit));
  };

  for (const std::string& line : lines) {
    if (line.empty()) continue;
    switch (line[0]) {
      case ';':
        continue;
      case 'C':
        setList(c, line, MessageCategoryListLimit);
        p.items.clear();
        s.items.clear();
        d.items.clear();
        continue;
      case 'P':
        setList(p, line, MessageCategoryListLimit);
        s.items.clear();
        d.items.clear();
        continue;
      case 'S':
        setList(s, line, MessageCategoryListLimit);
        d.items.clear();
        continue;
      case 'D':
        setList(d, line, MessageDetailListLimit);
        continue;
      case ' ':
        break;
      default:
        continue;
    }

    // A message line: stored once for every combination of the lists, the
    // categories outermost and the details innermost.
    const std::string text = line.size() > 6 ? line.substr(6, MessageTextWidth) : std::string();
    const std::vector<std::string> none{""};
    const auto& cs = c.items.empty() ? none : c.items;
    const auto& ps = p.items.empty() ? none : p.items;
    const auto& ss = s.items.empty() ? none : s.items;
    const auto& ds = d.items.empty() ? none : d.items;
    for (const std::string& ci : cs) {
      for (const std::string& pi : ps) {
        for (const std::string& si : ss) {
          for (const std::string& di : ds) {
            if (++stored > MessageRecordLimit) {
              out = MessageTables{};
              return MessageLoadResult::TooManyLines;
            }
            std::string record;
            record.reserve(MessageRecordWidth);
            record += c.items.empty() ? "00" : ZeroPad(ci, 2);
            record += p.items.empty() ? '0' : (pi.empty() ? ' ' : pi[0]);
            record += s.items.empty() ? '0' : (si.empty() ? ' ' : si[0]);
            record += d.items.empty() ? "00" : ZeroPad(di, 2);
            record += "   ";
            record += LeftJustify(text, MessageTextWidth);
            out.MessageTable[stored] = std::move(record);
          }
        }
      }
    }
  }

  // Sort records 1..n on their key (columns 1-6), byte by byte.
  const long n = stored;
  std::vector<std::string> records;
  records.reserve(static_cast<size_t>(n));
  for (long i = 1; i <= n; ++i) records.push_back(std::move(out.MessageTable[i]));
  std::stable_sort(records.begin(), records.end(), [](const std::string& a, const std::string& b) {
    return a.compare(0, MessageGroupWidth, b, 0, MessageGroupWidth) < 0;
  });

  // Number the alternatives of each key 001, 002, ... A key of more than 999
  // alternatives keeps 999 for the rest, so that "001" marks only the first
  // record of a key and the table stays sorted on columns 1-9.
  long number = 0;
  std::string previousKey;
  for (long i = 1; i <= n; ++i) {
    std::string& record = records[static_cast<size_t>(i - 1)];
    const bool sameKey = i > 1 && record.compare(0, MessageGroupWidth, previousKey) == 0;
    if (!sameKey) previousKey = record.substr(0, MessageGroupWidth);
    number = sameKey ? std::min<long>(number + 1, 999) : 1;
    record.replace(MessageGroupWidth, 3, ZeroPad(IntText(number), 3));
    out.MessageTable[i] = std::move(record);
  }
  out.MessageCount = n;
  return MessageLoadResult::Complete;
}

void LoadPlayByPlayFrom(const std::string& path) {
  messages.MessageCount = 0;
  try {
    std::vector<std::string> lines;
    const platform::Status status = platform::ReadTextLines(path, lines);
    if (!status.ok()) throw MessageReadError(status.message(), status.notFound() ? 53 : 57);
    MessageTables loaded;
    if (BuildMessageTable(lines, loaded) == MessageLoadResult::TooManyLines) {
      WriteAtCursor("Too many Play-by-Play lines!");
      Sleep(1000);
      return;
    }
    messages = std::move(loaded);
  } catch (const std::exception& e) {
    messages.MessageCount = 0;
    PrintAt(10, 30, "LPP_Error" + StrText(ErrorNumberOf(e)), colors.TextColor);
    WaitForKey();
  }
}

void LoadPlayByPlay() {
  LoadPlayByPlayFrom(platform::JoinPath(platform::CurrentFolder(), "baseball.msg"));
}
