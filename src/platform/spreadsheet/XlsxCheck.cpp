#include "platform/spreadsheet/XlsxCheck.h"

#include <expat.h>
#include <unzip.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/spreadsheet/SheetDigest.h"

namespace spreadsheet {
namespace {

// How much of a part is inflated into the parser at a time: small, so that the check touches
// few fresh pages.
constexpr int kReadBuffer = 64 * 1024;

using Attributes = const XML_Char**;

const XML_Char* Attribute(Attributes attributes, const char* name) {
  for (; *attributes != nullptr; attributes += 2)
    if (std::strcmp(attributes[0], name) == 0) return attributes[1];
  return nullptr;
}

template <typename Number>
bool ReadInteger(const char* text, Number& number) {
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, number);
  return error == std::errc() && stop == end;
}

// An attribute's integer, or its default when it is not there; false when it does not read.
template <typename Number>
bool IntegerAttribute(Attributes attributes, const char* name, Number& number) {
  const char* text = Attribute(attributes, name);
  return text == nullptr || ReadInteger(text, number);
}

bool FlagAttribute(Attributes attributes, const char* name) {
  const char* text = Attribute(attributes, name);
  return text != nullptr && (std::strcmp(text, "1") == 0 || std::strcmp(text, "true") == 0);
}

// "C10" as row 10 of column 3.
bool ReadAddress(const char* address, int& row, int& column) {
  column = 0;
  const char* p = address;
  for (; *p >= 'A' && *p <= 'Z' && p - address < 3; ++p) column = column * 26 + (*p - 'A' + 1);
  return column > 0 && *p >= '1' && *p <= '9' && ReadInteger(p, row);
}

// What one XML part's parser is told. The worksheet and the styles are read for what they
// hold; every other part only for being well-formed.
class PartReader {
 public:
  virtual ~PartReader() = default;
  virtual void Start(const XML_Char* name, Attributes attributes) = 0;
  virtual void End(const XML_Char* name) = 0;
  virtual void Text(const XML_Char*, int) {}
};

struct FreeParser {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<XML_ParserStruct, FreeParser>;

// A parser that tells the reader what it finds.
Parser ParserFor(PartReader& reader) {
  Parser parser(XML_ParserCreate(nullptr));
  if (!parser) throw std::bad_alloc();
  XML_SetUserData(parser.get(), &reader);
  XML_SetElementHandler(
      parser.get(),
      [](void* data, const XML_Char* name, Attributes attributes) {
        static_cast<PartReader*>(data)->Start(name, attributes);
      },
      [](void* data, const XML_Char* name) { static_cast<PartReader*>(data)->End(name); });
  XML_SetCharacterDataHandler(parser.get(), [](void* data, const XML_Char* text, int length) {
    static_cast<PartReader*>(data)->Text(text, length);
  });
  return parser;
}

std::string ParserError(XML_Parser parser) {
  return std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
         std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
         std::to_string(XML_GetCurrentColumnNumber(parser));
}

// Hands a parser its bytes; keeps its first error.
bool Parse(XML_Parser parser, const char* bytes, std::size_t size, bool final, std::string& error) {
  if (!error.empty()) return false;
  if (XML_Parse(parser, bytes, static_cast<int>(size), final) != XML_STATUS_ERROR) return true;
  error = ParserError(parser);
  return false;
}

// What a stretch of the worksheet holds, into the digest that the writer kept.
class SheetReader : public PartReader {
 public:
  void Start(const XML_Char* name, Attributes attributes) override {
    switch (name[0]) {
      case 'c':
        if (name[1] == '\0') StartCell(attributes);
        else if (std::strcmp(name, "col") == 0) ReadColumn(attributes);
        return;
      case 'v':
      case 't':
        if (name[1] == '\0' && inCell_) collecting_ = hasValue_ = true;
        return;
      case 'r':
        if (std::strcmp(name, "row") == 0) ReadRow(attributes);
        return;
      case 'f':
        // A formula: never written, so never in a whole sheet.
        if (name[1] == '\0') digest_.Unreadable();
        return;
      default: return;
    }
  }

  void End(const XML_Char* name) override {
    if (name[1] != '\0') return;
    if (name[0] == 'v' || name[0] == 't') collecting_ = false;
    else if (name[0] == 'c' && inCell_) EndCell();
  }

  void Text(const XML_Char* text, int length) override {
    if (collecting_) text_.append(text, static_cast<std::size_t>(length));
  }

  // What the stretch holds, added to the content of others.
  void AddTo(SheetContent& content) const {
    content.rows += rows_;
    content.cells += cells_;
    content.digest += digest_.Value();
  }

 private:
  enum class Type { Number, Text, Boolean, Other };

  void ReadColumn(Attributes attributes) {
    int first = 0, last = 0;
    std::uint32_t style = 0;
    double width = 0;
    const char* widthText = Attribute(attributes, "width");
    if (!IntegerAttribute(attributes, "min", first) || !IntegerAttribute(attributes, "max", last) ||
        !IntegerAttribute(attributes, "style", style) || (widthText != nullptr && !ReadXmlNumber(widthText, width)))
      return digest_.Unreadable();
    digest_.Column(first, last, width, style, FlagAttribute(attributes, "hidden"));
  }

  void ReadRow(Attributes attributes) {
    ++rows_;
    int row = 0;
    std::uint32_t style = 0;
    double height = kDefaultRowHeight;
    const char* heightText = Attribute(attributes, "ht");
    if (!IntegerAttribute(attributes, "r", row) || !IntegerAttribute(attributes, "s", style) ||
        (heightText != nullptr && !ReadXmlNumber(heightText, height)))
      return digest_.Unreadable();
    digest_.Row(row, height, style, FlagAttribute(attributes, "hidden"));
  }

  void StartCell(Attributes attributes) {
    ++cells_;
    inCell_ = true;
    hasValue_ = false;
    text_.clear();
    style_ = 0;
    const char* address = Attribute(attributes, "r");
    const char* type = Attribute(attributes, "t");
    if (type == nullptr || std::strcmp(type, "n") == 0) type_ = Type::Number;
    else if (std::strcmp(type, "inlineStr") == 0) type_ = Type::Text;
    else if (std::strcmp(type, "b") == 0) type_ = Type::Boolean;
    else type_ = Type::Other;
    if (address == nullptr || !ReadAddress(address, row_, column_) || !IntegerAttribute(attributes, "s", style_))
      type_ = Type::Other;
  }

  void EndCell() {
    inCell_ = false;
    double number = 0;
    switch (type_) {
      case Type::Number:
        if (!hasValue_) return digest_.Blank(row_, column_, style_);
        if (!ReadXmlNumber(text_, number)) break;
        return digest_.Number(row_, column_, style_, number);
      case Type::Text: return digest_.Text(row_, column_, style_, ShownTextHash(text_, scratch_));
      case Type::Boolean:
        if (text_ != "0" && text_ != "1") break;
        return digest_.Boolean(row_, column_, style_, text_ == "1");
      case Type::Other: break;
    }
    digest_.Unreadable();
  }

  SheetDigest digest_;
  long rows_ = 0;
  long cells_ = 0;
  bool inCell_ = false;
  bool collecting_ = false;
  bool hasValue_ = false;
  Type type_ = Type::Other;
  int row_ = 0;
  int column_ = 0;
  std::uint32_t style_ = 0;
  std::string text_;
  std::string scratch_;
};

// The worksheet as it inflates, read by several parsers side by side: one XML parser reads too
// slowly for a day's journal. Its rows are cut into stretches at the start of a row, each read
// as the content of an element of its own; the rest, the worksheet's start up to its first row
// and its end from "</sheetData>", is read as one document. In XML every "<" starts markup and
// rows do not nest, so the sheet is well-formed exactly when all of these are.
class SheetReading {
 public:
  SheetReading() = default;
  ~SheetReading() { StopWorkers(); }
  SheetReading(const SheetReading&) = delete;
  SheetReading& operator=(const SheetReading&) = delete;

  // Room for at least size more bytes at the end of the stretch at hand; Took says how many
  // of them the inflating filled.
  char* Room(std::size_t size) {
    if (!piece_) piece_ = TakeBuffer();
    piece_->resize(filled_ + size);
    return piece_->data() + filled_;
  }

  void Took(std::size_t size) {
    filled_ += size;
    if (inRows_) return CutRows();
    // The start of the worksheet up to its first row; a "<row " may straddle two reads.
    const std::size_t at = Find(kRowStart, searched_);
    if (at == std::string_view::npos) {
      // Kept only as far as a row's start may straddle the next read.
      const std::size_t keep = std::min(filled_, kRowStart.size() - 1);
      if (filled_ > kStretch) {
        Frame(piece_->data(), filled_ - keep, false);
        KeepFrom(filled_ - keep);
      } else {
        searched_ = filled_ - keep;
      }
      return;
    }
    Frame(piece_->data(), at, false);
    KeepFrom(at);
    inRows_ = true;
    CutRows();
  }

  // The part is read: the last stretch of rows, the worksheet's end, and every stretch read.
  void End() {
    if (inRows_) {
      CutRows();
      const std::string_view rest(piece_->data(), filled_);
      const std::size_t end = rest.rfind(kRowsEnd);
      // Without it, all that is left is the worksheet's end as far as it goes.
      const std::size_t rows = end == std::string_view::npos ? 0 : end;
      if (rows > 0) Dispatch(rows, true);
      Frame(piece_->data(), filled_, true);
    } else {
      Frame(piece_ ? piece_->data() : "", filled_, true);
    }
    StopWorkers();
    frame_.AddTo(content_);
  }

  // The first error of a parser, and what the worksheet holds as far as it was read.
  const std::string& Error() const { return frameError_.empty() ? rowsError_ : frameError_; }
  const SheetContent& Content() const { return content_; }

 private:
  using Buffer = std::vector<char>;
  static constexpr std::string_view kRowStart = "<row ";
  static constexpr std::string_view kRowsEnd = "</sheetData>";
  // Long enough that a stretch costs its parser little to start, short enough that a day's
  // journal makes enough of them for every parser.
  static constexpr std::size_t kStretch = 256 * 1024;
  static constexpr unsigned kMostWorkers = 4;

  std::size_t Find(std::string_view what, std::size_t from) const {
    return std::string_view(piece_->data(), filled_).find(what, from);
  }

  // The stretch at hand goes to a parser once it is long enough and a row starts after that.
  void CutRows() {
    while (filled_ >= kStretch) {
      const std::size_t at = Find(kRowStart, std::max(searched_, kStretch - kRowStart.size() + 1));
      if (at == std::string_view::npos) {
        searched_ = filled_ - kRowStart.size() + 1;
        return;
      }
      Dispatch(at, false);
    }
  }

  // The worksheet's start or end.
  void Frame(const char* bytes, std::size_t size, bool final) {
    if (!frameParser_) frameParser_ = ParserFor(frame_);
    Parse(frameParser_.get(), bytes, size, final, frameError_);
  }

  // The bytes of the stretch at hand from at on become the start of the next one.
  void KeepFrom(std::size_t at) {
    std::memmove(piece_->data(), piece_->data() + at, filled_ - at);
    filled_ -= at;
    searched_ = 0;
  }

  // The first size bytes of the stretch at hand go to a parser; the rest stays. A sheet of one
  // stretch, the last, is read here: starting parsers for it would cost more than they save.
  void Dispatch(std::size_t size, bool last) {
    Buffer* next = TakeBuffer();
    next->assign(piece_->begin() + static_cast<std::ptrdiff_t>(size), piece_->begin() + static_cast<std::ptrdiff_t>(filled_));
    piece_->resize(size);
    Buffer* stretch = piece_;
    piece_ = next;
    filled_ = next->size();
    searched_ = 0;
    const std::size_t index = stretches_++;
    if (workers_.empty() && !last && Workers() > 0) StartWorkers();
    if (workers_.empty()) return ReadStretch(index, *stretch), GiveBack(stretch);
    std::lock_guard lock(mutex_);
    queue_.push_back({index, stretch});
    wake_.notify_one();
  }

  static unsigned Workers() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::min(cores > 1 ? cores - 1 : 0, kMostWorkers);
  }

  void StartWorkers() {
    for (unsigned i = 0; i < Workers(); ++i) workers_.emplace_back([this] { Work(); });
  }

  void StopWorkers() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
  }

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      const Queued next = queue_.front();
      queue_.erase(queue_.begin());
      lock.unlock();
      ReadStretch(next.index, *next.bytes);
      GiveBack(next.bytes);
      lock.lock();
    }
  }

  // One stretch of rows, as the content of an element of its own. On a worker's thread nothing
  // may escape: a stretch that cannot be read for want of memory is not whole.
  void ReadStretch(std::size_t index, const Buffer& bytes) {
    SheetReader reader;
    std::string error;
    try {
      Parser parser = ParserFor(reader);
      static constexpr std::string_view open = "<rows>", close = "</rows>";
      Parse(parser.get(), open.data(), open.size(), false, error) &&
          Parse(parser.get(), bytes.data(), bytes.size(), false, error) &&
          Parse(parser.get(), close.data(), close.size(), true, error);
    } catch (const std::exception& e) {
      error = e.what();
    }
    std::lock_guard lock(mutex_);
    reader.AddTo(content_);
    if (!error.empty() && index < errorIndex_) {
      errorIndex_ = index;
      rowsError_ = error + " in stretch " + std::to_string(index) + " of the rows";
    }
  }

  // A buffer for the next stretch: one given back, else a new one while few are out.
  Buffer* TakeBuffer() {
    std::unique_lock lock(mutex_);
    given_.wait(lock, [this] { return !free_.empty() || buffers_.size() < Workers() + 2; });
    if (free_.empty()) {
      buffers_.push_back(std::make_unique<Buffer>());
      buffers_.back()->reserve(kStretch + 128 * 1024);
      return buffers_.back().get();
    }
    Buffer* buffer = free_.back();
    free_.pop_back();
    buffer->clear();
    return buffer;
  }

  void GiveBack(Buffer* buffer) {
    std::lock_guard lock(mutex_);
    free_.push_back(buffer);
    given_.notify_one();
  }

  struct Queued {
    std::size_t index;
    Buffer* bytes;
  };

  SheetReader frame_;
  Parser frameParser_;
  std::string frameError_;
  Buffer* piece_ = nullptr;
  std::size_t filled_ = 0;
  std::size_t searched_ = 0;  // where the next search for a row's start begins
  bool inRows_ = false;
  std::size_t stretches_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable given_;
  std::vector<std::thread> workers_;
  std::vector<Queued> queue_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Buffer>> buffers_;
  std::vector<Buffer*> free_;
  // Guarded by mutex_ while workers run.
  SheetContent content_;
  std::string rowsError_;
  std::size_t errorIndex_ = ~std::size_t{0};
};

// The styles: every list holds as many entries as its "count" says; the number of cell
// formats is known.
class StylesReader : public PartReader {
 public:
  void Start(const XML_Char* name, Attributes attributes) override {
    if (!open_.empty()) ++open_.back().children;
    List list;
    if (!IntegerAttribute(attributes, "count", list.count)) wrong_ = true;
    if (std::strcmp(name, "cellXfs") == 0) cellFormats_ = list.count;
    open_.push_back(list);
  }

  void End(const XML_Char*) override {
    if (open_.empty()) return;
    if (open_.back().count >= 0 && open_.back().count != open_.back().children) wrong_ = true;
    open_.pop_back();
  }

  bool Wrong() const { return wrong_; }
  long CellFormats() const { return cellFormats_; }

 private:
  struct List {
    long count = -1;  // none said
    long children = 0;
  };
  std::vector<List> open_;
  long cellFormats_ = -1;
  bool wrong_ = false;
};

class WellFormedReader : public PartReader {
 public:
  void Start(const XML_Char*, Attributes) override {}
  void End(const XML_Char*) override {}
};

bool IsXmlPart(std::string_view name) { return name.ends_with(".xml") || name.ends_with(".rels"); }

struct CloseZip {
  void operator()(void* zip) const { unzClose(zip); }
};

PackageFault Fault(PackageFault::Kind kind, std::string part = {}, std::string detail = {}) {
  PackageFault fault;
  fault.kind = kind;
  fault.part = std::move(part);
  fault.detail = std::move(detail);
  return fault;
}

// What the part holds other than was handed over, or empty.
std::string WrongContent(bool isSheet, const SheetContent& found, bool isStyles, const StylesReader& styles,
                         const SheetContent& handed) {
  if (isSheet && (found.rows != handed.rows || found.cells != handed.cells)) return "rows or cells differ in number";
  if (isSheet && found.digest != handed.digest) return "a row, column or cell differs";
  if (isStyles && styles.Wrong()) return "a list holds another number of entries than it says";
  if (isStyles && styles.CellFormats() != handed.styles) return "other cell formats than the cells use";
  return {};
}

}  // namespace

std::optional<PackageFault> CheckXlsxPackage(const std::string& systemPath, const SheetContent& handed) {
  std::unique_ptr<void, CloseZip> zip(unzOpen64(systemPath.c_str()));
  if (!zip) return Fault(PackageFault::Unreadable, {}, "no zip archive");
  std::vector<char> buffer;
  SheetContent found;
  StylesReader styles;
  bool sawSheet = false;
  bool sawStyles = false;
  // The first fault; the parts after it are read on all the same, so that what the sheet and
  // the styles hold is known whole.
  std::optional<PackageFault> fault;
  auto withFound = [&](PackageFault fault) {
    fault.found = found;
    fault.found.styles = styles.CellFormats();
    return fault;
  };
  for (int next = unzGoToFirstFile(zip.get()); next != UNZ_END_OF_LIST_OF_FILE; next = unzGoToNextFile(zip.get())) {
    if (next != UNZ_OK) return withFound(Fault(PackageFault::Unreadable, {}, "the archive's list of parts ends early"));
    unz_file_info64 info;
    char name[1024];
    if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
      return withFound(Fault(PackageFault::Unreadable, {}, "a part's entry does not read"));
    if (unzOpenCurrentFile(zip.get()) != UNZ_OK) return withFound(Fault(PackageFault::Unreadable, name, "does not open"));
    const bool isSheet = std::string_view(name) == kSheetPart;
    const bool isStyles = std::string_view(name) == "xl/styles.xml";
    std::optional<SheetReading> sheet;
    WellFormedReader other;
    Parser parser;
    if (isSheet) sheet.emplace();
    else if (IsXmlPart(name)) parser = ParserFor(isStyles ? static_cast<PartReader&>(styles) : other);
    std::string xmlError;
    std::uint64_t bytes = 0;
    int read;
    do {
      // What inflates goes straight where it is read.
      char* into = nullptr;
      if (sheet) {
        into = sheet->Room(kReadBuffer);
      } else if (parser) {
        into = static_cast<char*>(XML_GetBuffer(parser.get(), kReadBuffer));
        if (into == nullptr) throw std::bad_alloc();
      } else {
        buffer.resize(kReadBuffer);
        into = buffer.data();
      }
      read = unzReadCurrentFile(zip.get(), into, kReadBuffer);
      if (read < 0) break;
      bytes += static_cast<std::uint64_t>(read);
      if (sheet) sheet->Took(static_cast<std::size_t>(read));
      else if (parser && xmlError.empty() && XML_ParseBuffer(parser.get(), read, read == 0) == XML_STATUS_ERROR)
        xmlError = ParserError(parser.get());
    } while (read > 0);
    if (sheet && read == 0) {
      sheet->End();
      xmlError = sheet->Error();
      found = sheet->Content();
    }
    // minizip compares the checksum only once the recorded size has been read.
    const int closed = unzCloseCurrentFile(zip.get());
    std::optional<PackageFault> partFault;
    if (read < 0) partFault = Fault(PackageFault::Unreadable, name, "does not inflate");
    else if (closed == UNZ_CRCERROR || bytes != info.uncompressed_size)
      partFault = Fault(PackageFault::Checksum, name, "inflates to another size or checksum than recorded");
    else if (closed != UNZ_OK) partFault = Fault(PackageFault::Unreadable, name, "does not inflate");
    else if (!xmlError.empty()) partFault = Fault(PackageFault::Cut, name, xmlError);
    else if (std::string wrong = WrongContent(isSheet, found, isStyles, styles, handed); !wrong.empty())
      partFault = Fault(PackageFault::Content, name, wrong);
    if (partFault && !fault) {
      fault = std::move(partFault);
      fault->partBytes = bytes;
    }
    sawSheet = sawSheet || isSheet;
    sawStyles = sawStyles || isStyles;
  }
  if (!fault && !sawSheet) fault = Fault(PackageFault::Unreadable, kSheetPart, "not in the archive");
  if (!fault && !sawStyles) fault = Fault(PackageFault::Unreadable, "xl/styles.xml", "not in the archive");
  if (fault) return withFound(std::move(*fault));
  return std::nullopt;
}

}  // namespace spreadsheet
