// Opening, cleaning, encoding and saving a large store, at two sizes side
// by side: 2,600 weeks of 25 workers (82 MB, a busy contractor's several
// years) and 10,000 weeks (321 MB, a decade of a dozen crews), so that a
// figure that grows faster than the file shows as a ratio that differs
// between the two. Each figure is measured beside its anchor in the same
// loop and reported as a ratio:
//   open            newStore            RapidJSON reading and DOM parse of
//                                       the same file
//                   (each in a fresh process; peak_ratio: the opening
//                   process's peak memory against the file's size)
//   save_one_week   saveData after one  writing and fsyncing the same bytes
//                   week changed
//   save_first_of_day                   the same at a later save of the
//                   saveData after one  day (the first keeps a safety copy
//                   week changed, the   of records.json; copy_ms: that copy
//                   day's first save    made apart)
//   save_full       saveData, no cache  RapidJSON pretty-write of the same
//                                       tree + writing and fsyncing the bytes
//   encode          encodeJSON          RapidJSON pretty-write
//   cli_import      wagewright-cli import WEEK one-row.csv --keep (open,
//                   change one week, save) in a process of its own: its
//                   peak memory against the file's size, and its time
//                   against RapidJSON's parse + pretty-write + write and
//                   fsync of the same file; `list` (open only) beside it
// The sizes run are --weeks=2600,10000 (the default; any list of counts).
// `bench_store --write-records=DIR [--weeks=N]` writes the store as
// DIR/records.json instead (for bench/window.sh).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "core/json.h"
#include "payroll/week.h"
#include "store/store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace ww;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

Record makeData(int weekCount = 2600) {
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char* classes[] = {"Electrician", "Laborer", "Carpenter", "Plumber", "Operator"};
  const char* last[] = {"Garcia", "Smith", "Nguyen", "Johnson", "Martinez", "Brown", "Lee"};
  const char* first[] = {"Ana", "Ben", "Chris", "Dana", "Eli", "Fay", "Gus", "Hana"};
  List projects, employees, weeks;
  for (int p = 0; p < 20; ++p)
    projects.push_back(Record{{"id", "project-" + std::to_string(p)},
                              {"name", "Project " + std::to_string(p)},
                              {"contractor", "Bench Builders LLC"},
                              {"contractor_type", "Prime Contractor"},
                              {"location", "Example County, Illinois"},
                              {"business_address", "1 Example Way"},
                              {"wage_determination", "IL20260001 Mod 1"},
                              {"number", "C-" + std::to_string(p)}});
  for (int e = 0; e < 200; ++e)
    employees.push_back(Record{{"id", "emp" + std::to_string(e)}, {"first_name", first[e % 8]},
                               {"last_name", last[e % 7]}, {"classification", classes[e % 5]}});
  for (int w = 0; w < weekCount; ++w) {
    List entries;
    for (int i = 0; i < 25; ++i) {
      Record e;
      e["worker_id"] = std::to_string(1000 + i);
      e["first_name"] = first[i % 8];
      e["last_name"] = last[i % 7];
      e["classification"] = classes[i % 5];
      e["status"] = i % 6 == 0 ? "RA" : "J";
      e["st_rate"] = std::to_string(pick(25, 55)) + ".50";
      e["ot_rate"] = std::to_string(pick(40, 80)) + ".25";
      e["fringe_credit_rate"] = "4.00";
      e["cash_fringe_rate"] = "1.25";
      e["fringe_plan_name"] = "Trades Benefit Fund";
      e["required_basic_rate"] = "25.00";
      e["required_fringe_rate"] = "5.00";
      e["gross_all"] = "0";
      e["tax_withheld"] = std::to_string(pick(80, 300));
      e["fica"] = std::to_string(pick(50, 150)) + ".40";
      e["other_deductions"] = "0";
      for (int d = 1; d <= 7; ++d) {
        e[dayKey(d, false)] = d <= 5 ? "8" : "0";
        e[dayKey(d, true)] = d == 6 ? std::to_string(pick(0, 4)) : "0";
      }
      entries.push_back(std::move(e));
    }
    weeks.push_back(Record{{"id", "week-" + std::to_string(w)},
                           {"project_id", "project-" + std::to_string(w % 20)},
                           {"ending", "2026-10-23"},
                           {"payroll_no", std::to_string(w % 99999 + 1)},
                           {"final", false},
                           {"entries", std::move(entries)}});
  }
  Record data{{"projects", projects}, {"employees", employees}, {"weeks", weeks}};
  auto cleaned = cleanData(data);  // store as saved: normalised entries
  return *cleaned;
}

// Writes bytes to path and flushes them to the disk: the least any save of
// a whole-file store costs.
void writeAndSync(const fs::path& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) std::abort();
  ::close(fd);
}

std::string rapidPrettyWrite(const rapidjson::Document& doc) {
  rapidjson::StringBuffer buf;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buf);
  w.SetIndent(' ', 2);
  doc.Accept(w);
  return std::string(buf.GetString(), buf.GetSize());
}

struct Fixture {
  int weeks;
  fs::path dir;
  Record data;
  std::string bytes;  // records.json as saved
  rapidjson::Document doc;
  explicit Fixture(int weekCount) : weeks(weekCount) {
    dir = fs::temp_directory_path() / "ww-bench-store";
    fs::remove_all(dir);
    fs::create_directories(dir);
    data = makeData(weeks);
    Store s{data, dir};
    (void)s.save();
    bytes = *readFile(dir / "records.json");
    doc.Parse(bytes.c_str(), bytes.size());
  }
};

// One size at a time: the 321 MB store's tree, text and RapidJSON document
// take a few GB together.
Fixture& fixture(int weeks) {
  static std::unique_ptr<Fixture> f;
  if (!f || f->weeks != weeks) {
    f.reset();
    f = std::make_unique<Fixture>(weeks);
  }
  return *f;
}

// Subject and anchor timed in turn, so that both meet the same load. The
// ratio is of the medians: on a shared disk an fsync now and then stalls
// for a few hundred milliseconds, whichever of the two it hits; the ratio
// of the means is given beside it.
struct Pair {
  std::vector<double> subjects, anchors;
  void add(double subject, double anchor) {
    subjects.push_back(subject);
    anchors.push_back(anchor);
  }
  static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  void report(benchmark::State& st, std::size_t bytes) const {
    const double s = median(subjects), a = median(anchors);
    double sumS = 0, sumA = 0;
    for (double x : subjects) sumS += x;
    for (double x : anchors) sumA += x;
    st.counters["ms"] = s * 1e3;
    st.counters["anchor_ms"] = a * 1e3;
    st.counters["ratio"] = s / a;
    st.counters["ratio_mean"] = sumS / sumA;
    st.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  }
};

// This program again in a process of its own (see main) with its first
// argument args[0], then --out=FILE, then the rest: what it wrote there.
std::string child(const fs::path& dir, std::vector<std::string> args) {
  const std::string out = (dir / "child.txt").string();
  args.insert(args.begin() + 1, "--out=" + out);
  args.insert(args.begin(), "/proc/self/exe");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) std::abort();
  int status = 0;
  waitpid(pid, &status, 0);
  return readFile(out).value_or("");
}

// Opening in a fresh process, as the window and every command open the
// store, beside RapidJSON's reading and parse of the same file in a fresh
// process of its own: both start with none of their memory yet touched, and
// both read the file (ratio_parse_only: against the parse of the text
// already read, as this was measured before). Its peak memory, whole process, against the file's size; and
// what it held before opening (the program itself).
void BM_open(benchmark::State& st) {
  Fixture& f = fixture(static_cast<int>(st.range(0)));
  Pair p, parseOnly;
  double peak = 0, before = 0, rapidPeak = 0;
  for (auto _ : st) {
    double seconds = 0, anchor = 0, anchorParse = 0, anchorPeak = 0;
    std::sscanf(child(f.dir, {"--open-peak=" + f.dir.string()}).c_str(), "%lf %lf %lf", &peak, &before, &seconds);
    std::sscanf(child(f.dir, {"--rapid-parse=" + (f.dir / "records.json").string()}).c_str(), "%lf %lf %lf",
                &anchorPeak, &anchor, &anchorParse);
    rapidPeak = std::max(rapidPeak, anchorPeak);
    st.SetIterationTime(seconds);
    p.add(seconds, anchor);
    parseOnly.add(seconds, anchorParse);
  }
  p.report(st, f.bytes.size());
  st.counters["ratio_parse_only"] = Pair::median(parseOnly.subjects) / Pair::median(parseOnly.anchors);
  const double file = static_cast<double>(f.bytes.size());
  st.counters["peak_MB"] = peak / 1e6;
  st.counters["before_MB"] = before / 1e6;
  st.counters["peak_ratio"] = peak / file;
  st.counters["opening_ratio"] = (peak - before) / file;
  st.counters["rapid_peak_ratio"] = rapidPeak / file;
}

void BM_save_one_week(benchmark::State& st) {
  Fixture& f = fixture(static_cast<int>(st.range(0)));
  Store s{f.data, f.dir};
  if (auto r = saveData(s); !r) st.SkipWithError(r.error().message.c_str());  // the save after opening
  Pair p;
  std::size_t week = 0;
  for (auto _ : st) {
    // What an action does: change a record in place, then save.
    Record& e = s.Data["weeks"].get_array()[week++ * 37 % static_cast<std::size_t>(f.weeks)].get_object()["entries"].get_array()[0].get_object();
    e["tax_withheld"] = get(e, "tax_withheld") == "100" ? "101" : "100";
    auto t0 = Clock::now();
    auto r = saveData(s);
    const double subject = since(t0);
    st.SetIterationTime(subject);
    if (!r) st.SkipWithError(r.error().message.c_str());
    // The file as first saved: the same size, one value apart.
    t0 = Clock::now();
    writeAndSync(f.dir / "anchor.tmp", f.bytes);
    p.add(subject, since(t0));
  }
  p.report(st, f.bytes.size());
}

// The first save of a day beside a later save of that day, each after one
// week changed, in turn: the first also keeps records.json as a safety
// copy (the bytes the save's check reads, written beside the save's own
// write), the later copies nothing. ratio: first against later; copy_ms:
// what the copy would cost made apart (the file written, flushed and
// renamed, as writeFilePrivate does), for a yardstick.
void BM_save_first_of_day(benchmark::State& st) {
  Fixture& f = fixture(static_cast<int>(st.range(0)));
  fs::remove_all(f.dir / kSafetyCopiesFolder);  // the other benchmarks' copies
  Store s{f.data, f.dir};
  if (auto r = saveData(s); !r) st.SkipWithError(r.error().message.c_str());
  LocalTime now{20000, 9 * 3600};
  s.safety.clock = [&now] { return now; };
  std::size_t week = 0;
  auto changeOneWeek = [&] {
    Record& e = s.Data["weeks"].get_array()[week++ * 37 % static_cast<std::size_t>(f.weeks)].get_object()["entries"].get_array()[0].get_object();
    e["tax_withheld"] = get(e, "tax_withheld") == "100" ? "101" : "100";
  };
  Pair p;
  std::vector<double> copies;
  for (auto _ : st) {
    now.day += 1;
    changeOneWeek();
    auto t0 = Clock::now();
    auto first = saveData(s);
    const double subject = since(t0);
    changeOneWeek();
    t0 = Clock::now();
    auto later = saveData(s);
    p.add(subject, since(t0));
    st.SetIterationTime(subject);
    st.PauseTiming();
    if (!first || !later || listSafetyCopies(f.dir).size() != 1) {
      st.ResumeTiming();
      st.SkipWithError("no safety copy");
      break;
    }
    fs::remove_all(f.dir / kSafetyCopiesFolder);
    t0 = Clock::now();
    (void)writeFilePrivate(f.dir / "anchor.json", f.bytes);
    copies.push_back(since(t0));
    st.ResumeTiming();
  }
  p.report(st, f.bytes.size());
  st.counters["copy_ms"] = Pair::median(copies) * 1e3;
}

void BM_save_full(benchmark::State& st) {
  Fixture& f = fixture(static_cast<int>(st.range(0)));
  Pair p;
  for (auto _ : st) {
    st.PauseTiming();
    auto s = newStore(f.dir);  // nothing cached: the first save after opening
    if (!s) st.SkipWithError(s.error().message.c_str());
    st.ResumeTiming();
    auto t0 = Clock::now();
    auto r = saveData(*s);
    const double subject = since(t0);
    st.SetIterationTime(subject);
    if (!r) st.SkipWithError(r.error().message.c_str());
    st.PauseTiming();
    t0 = Clock::now();
    std::string rapid = rapidPrettyWrite(f.doc);
    writeAndSync(f.dir / "anchor.tmp", f.bytes);
    p.add(subject, since(t0));
    benchmark::DoNotOptimize(rapid);
    st.ResumeTiming();
  }
  p.report(st, f.bytes.size());
}

void BM_encode(benchmark::State& st) {
  Fixture& f = fixture(static_cast<int>(st.range(0)));
  Pair p;
  for (auto _ : st) {
    auto t0 = Clock::now();
    std::string s = encodeJSON(f.data);
    benchmark::DoNotOptimize(s);
    const double subject = since(t0);
    st.SetIterationTime(subject);
    t0 = Clock::now();
    std::string rapid = rapidPrettyWrite(f.doc);
    benchmark::DoNotOptimize(rapid);
    p.add(subject, since(t0));
  }
  p.report(st, f.bytes.size());
}

void BM_cleanData(benchmark::State& st) {
  Fixture& f = fixture(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    st.PauseTiming();
    Record copy = f.data;
    st.ResumeTiming();
    auto c = cleanData(copy);
    benchmark::DoNotOptimize(c);
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * f.bytes.size()));
}

// wagewright-cli with `args` in a process of its own, its output thrown
// away: its time, its peak resident memory in bytes and its exit status.
// A spawned process's peak counts the memory of the process it was spawned
// from (this one holds the store several times over), so this program is
// started afresh first (--measure-cli) and starts wagewright-cli itself.
struct Run {
  double seconds = 0, peak = 0;
  int status = -1;
};

Run runCLI(const fs::path& dir, const std::vector<std::string>& args) {
  std::vector<std::string> all{"--measure-cli"};
  all.insert(all.end(), args.begin(), args.end());
  Run r;
  if (std::sscanf(child(dir, all).c_str(), "%lf %lf %d", &r.seconds, &r.peak, &r.status) != 3) r.status = -1;
  return r;
}

// The child of runCLI: runs wagewright-cli and writes what Run holds.
int measureCLI(const char* out, int argc, char** argv) {
  std::vector<char*> args{const_cast<char*>(WW_CLI)};
  for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  const auto t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execv(WW_CLI, args.data());
    _exit(127);
  }
  struct rusage usage {};
  int status = 0;
  wait4(pid, &status, 0, &usage);
  const double seconds = since(t0);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::string text = std::to_string(seconds) + " " + std::to_string(usage.ru_maxrss * 1024.0) + " " +
                           std::to_string(code);
  return writeFilePrivate(out, text) ? 0 : 1;
}

// The whole of open + change one week + save as a user runs it: one import
// of one row into a week (a different week each time) of a fresh copy of
// the store. `list` beside it is the open alone.
void BM_cli_import(benchmark::State& st) {
  Fixture& f = fixture(static_cast<int>(st.range(0)));
  const fs::path data = f.dir / "cli", csv = f.dir / "one-row.csv";
  fs::create_directories(data);
  (void)writeFilePrivate(csv,
                         "last_name,first_name,worker_id,classification,st_rate,ot_rate,day1_st\n"
                         "Doe,Jan,7777,Laborer,30.00,45.00,8\n");
  Pair p;
  double importPeak = 0, listPeak = 0;
  std::size_t round = 0;
  for (auto _ : st) {
    st.PauseTiming();
    fs::copy_file(f.dir / "records.json", data / "records.json", fs::copy_options::overwrite_existing);
    const Run list = runCLI(f.dir, {"--data", data.string(), "list"});
    st.ResumeTiming();
    const std::string week = "week-" + std::to_string(round++ * 37 % static_cast<std::size_t>(f.weeks));
    const Run import = runCLI(f.dir, {"--data", data.string(), "import", week, csv.string(), "--keep"});
    st.SetIterationTime(import.seconds);
    if (list.status != 0 || import.status != 0) st.SkipWithError("wagewright-cli failed");
    st.PauseTiming();
    const auto t0 = Clock::now();
    rapidjson::Document d;
    d.Parse(f.bytes.c_str(), f.bytes.size());
    std::string rapid = rapidPrettyWrite(d);
    writeAndSync(f.dir / "anchor.tmp", rapid);
    p.add(import.seconds, since(t0));
    st.ResumeTiming();
    importPeak = std::max(importPeak, import.peak);
    listPeak = std::max(listPeak, list.peak);
  }
  p.report(st, f.bytes.size());
  const double file = static_cast<double>(f.bytes.size());
  st.counters["peak_MB"] = importPeak / 1e6;
  st.counters["peak_ratio"] = importPeak / file;
  st.counters["list_peak_ratio"] = listPeak / file;
}

// The child of BM_open: opens the store and writes its peak resident
// memory in bytes, what it held before, and the seconds opening took.
long statusKB(const char* field) {
  long kb = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, field, n) == 0 && std::sscanf(line + n, ": %ld", &kb) == 1) break;
    std::fclose(f);
  }
  return kb;
}

int openPeak(const char* dir, const char* out) {
  const long before = statusKB("VmRSS");
  const auto t0 = Clock::now();
  auto s = newStore(dir);
  const double seconds = since(t0);
  if (!s) return 1;
  const long peak = statusKB("VmHWM");
  return writeFilePrivate(out, std::to_string(peak * 1024.0) + " " + std::to_string(before * 1024.0) + " " +
                                   std::to_string(seconds))
             ? 0
             : 1;
}

// The anchor's child: RapidJSON's DOM parse of the file, its reading
// included as opening includes it; the seconds of the parse alone beside.
int rapidParse(const char* file, const char* out) {
  const auto t0 = Clock::now();
  const std::string text = readFile(file).value_or("");
  const auto t1 = Clock::now();
  rapidjson::Document d;
  d.Parse(text.c_str(), text.size());
  const double seconds = since(t0), parse = since(t1);
  if (d.HasParseError()) return 1;
  return writeFilePrivate(out, std::to_string(statusKB("VmHWM") * 1024.0) + " " + std::to_string(seconds) + " " +
                                   std::to_string(parse))
             ? 0
             : 1;
}

// The store above written into a data folder for the window's benchmark
// (bench/window.sh), with its third week grown to 300 workers: the weekly
// job on a large week as well as on years of ordinary ones.
int writeRecords(const char* dir, int weekCount) {
  Record data = makeData(weekCount);
  List& entries = data["weeks"].get_array()[2].get_object()["entries"].get_array();
  const List crew = entries;
  for (int copy = 1; entries.size() < 300; ++copy)
    for (const Value& worker : crew) {
      if (entries.size() == 300) break;
      Record more = worker.get_object();
      more["worker_id"] = std::to_string(1000 + entries.size());
      more["last_name"] = get(more, "last_name") + " " + std::to_string(copy);
      entries.push_back(std::move(more));
    }
  Store s{std::move(data), dir};
  return s.save() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--measure-cli") == 0 && std::strncmp(argv[2], "--out=", 6) == 0)
    return measureCLI(argv[2] + 6, argc - 3, argv + 3);
  if (argc >= 2 && std::strncmp(argv[1], "--write-records=", 16) == 0) {
    int weeks = 2600;
    if (argc == 3 && std::strncmp(argv[2], "--weeks=", 8) == 0) weeks = std::atoi(argv[2] + 8);
    return writeRecords(argv[1] + 16, weeks);
  }
  if (argc == 3 && std::strncmp(argv[1], "--open-peak=", 12) == 0 && std::strncmp(argv[2], "--out=", 6) == 0)
    return openPeak(argv[1] + 12, argv[2] + 6);
  if (argc == 3 && std::strncmp(argv[1], "--rapid-parse=", 14) == 0 && std::strncmp(argv[2], "--out=", 6) == 0)
    return rapidParse(argv[1] + 14, argv[2] + 6);
  std::vector<int> sizes = {2600, 10000};
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--weeks=", 8) != 0) continue;
    sizes.clear();
    for (const char* p = argv[i] + 8; *p;) {
      char* end = nullptr;
      sizes.push_back(static_cast<int>(std::strtol(p, &end, 10)));
      p = *end == ',' ? end + 1 : end;
      if (end == p && *p) break;
    }
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    break;
  }
  benchmark::Initialize(&argc, argv);
  // Size by size, so that each size's store is made once.
  for (int weeks : sizes) {
    const bool large = weeks > 5000;
    benchmark::RegisterBenchmark("BM_open", BM_open)->Arg(weeks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(large ? 3 : 6);
    benchmark::RegisterBenchmark("BM_save_one_week", BM_save_one_week)->Arg(weeks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(large ? 8 : 20);
    benchmark::RegisterBenchmark("BM_save_first_of_day", BM_save_first_of_day)->Arg(weeks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(large ? 5 : 12);
    benchmark::RegisterBenchmark("BM_save_full", BM_save_full)->Arg(weeks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(large ? 3 : 5);
    benchmark::RegisterBenchmark("BM_encode", BM_encode)->Arg(weeks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(large ? 3 : 6);
    benchmark::RegisterBenchmark("BM_cleanData", BM_cleanData)->Arg(weeks)->Unit(benchmark::kMillisecond)->Iterations(large ? 2 : 4);
    benchmark::RegisterBenchmark("BM_cli_import", BM_cli_import)->Arg(weeks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(large ? 2 : 3);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
