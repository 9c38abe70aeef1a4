// SPDX-License-Identifier: MIT
// The chart: the picture of the rows held to the end, drawn at the terminal
// in its window's width and height (80 by 24 through a pipe or into a
// file), one line short of it so that the prompt after it keeps the top in
// sight. A legend, then the panels one above the other, each with its axis
// name, its ticks at round numbers and its lines in braille dots (UTF-8) or
// a character a line (ASCII, where the locale is not UTF-8 or TERM is
// dumb), in colour at a terminal; the limits as lines across; the x axis
// with its ticks and name; the closing line on the limits.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/command_line/picture.hpp"
#include "console/command_line/writer.hpp"
#include "console/terminal/terminal.hpp"
#include "console/text/joined.hpp"

namespace console {
namespace {

// Each series' character in ASCII, and its colour at a terminal (SGR), in order.
constexpr std::string_view ascii_marks = "*o#x%@";
constexpr std::array<std::string_view, 6> colour_codes{"\x1b[34m", "\x1b[31m", "\x1b[32m",
                                                       "\x1b[33m", "\x1b[35m", "\x1b[36m"};
constexpr std::string_view colour_end = "\x1b[0m";
constexpr int no_series = -1;

struct Glyphs {
  std::string_view vertical, tick_left, corner, horizontal, tick_below, limit;
};
constexpr Glyphs utf8_glyphs{"\u2502", "\u2524", "\u2514", "\u2500", "\u252c", "\u2504"};
constexpr Glyphs ascii_glyphs{"|", "+", "+", "-", "+", "="};

// A cell of a panel: its braille dots (or its series' mark), the series drawn in it last, a limit across it.
struct Cell {
  std::uint8_t dots = 0;
  int series = no_series;
  bool limit = false;
};

struct Canvas {
  std::size_t columns = 0;
  std::size_t rows = 0;
  std::vector<Cell> cells;
  Cell& at(std::size_t column, std::size_t row) { return cells[row * columns + column]; }
};

// The braille dot of (x, y) within its cell, two across and four down.
std::uint8_t braille_bit(std::size_t x, std::size_t y) {
  constexpr std::array<std::uint8_t, 4> left{0x01, 0x02, 0x04, 0x40};
  constexpr std::array<std::uint8_t, 4> right{0x08, 0x10, 0x20, 0x80};
  return x % 2 == 0 ? left[y % 4] : right[y % 4];
}

std::string braille(std::uint8_t dots) {
  const unsigned code = 0x2800U + dots;
  return {static_cast<char>(0xE0U | (code >> 12)), static_cast<char>(0x80U | ((code >> 6) & 0x3FU)),
          static_cast<char>(0x80U | (code & 0x3FU))};
}

// A line of dots from one point to the next (Bresenham), in dots of `per_x` by `per_y` a cell.
void draw_segment(Canvas& canvas, long x0, long y0, long x1, long y1, int series, std::size_t per_x,
                  std::size_t per_y) {
  const long dx = std::labs(x1 - x0);
  const long dy = -std::labs(y1 - y0);
  const long sx = x0 < x1 ? 1 : -1;
  const long sy = y0 < y1 ? 1 : -1;
  long error = dx + dy;
  for (;;) {
    const auto x = static_cast<std::size_t>(x0);
    const auto y = static_cast<std::size_t>(y0);
    Cell& cell = canvas.at(x / per_x, y / per_y);
    cell.dots = static_cast<std::uint8_t>(cell.dots | (per_x == 2 ? braille_bit(x, y) : 1U));
    cell.series = series;
    if (x0 == x1 && y0 == y1) return;
    const long twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

std::string coloured(const ChartRoom& room, int series, std::string_view text) {
  if (!room.colour || series == no_series) return std::string(text);
  return joined({colour_codes[static_cast<std::size_t>(series) % colour_codes.size()], text, colour_end});
}

std::string series_mark(const ChartRoom& room, std::size_t series) {
  if (!room.utf8) return std::string(2, ascii_marks[series % ascii_marks.size()]);
  return "\u28ff\u28ff";
}

// The legend's lines, wrapped at the width: each series' mark and name, each limit's.
std::vector<std::string> legend_lines(const Picture& picture, const ChartRoom& room) {
  const Glyphs& glyphs = room.utf8 ? utf8_glyphs : ascii_glyphs;
  std::vector<std::string> lines(1);
  std::size_t used = 0;
  const auto entry = [&](const std::string& mark, std::string_view name) {
    const std::size_t width = 3 + name.size();
    if (used > 0 && used + 2 + width > static_cast<std::size_t>(room.columns)) {
      lines.emplace_back();
      used = 0;
    }
    if (used > 0) lines.back() += "  ";
    lines.back() += joined({mark, " ", name});
    used += (used > 0 ? 2 : 0) + width;
  };
  for (const Panel& panel : picture.panels) {
    for (const Series& series : panel.series) {
      entry(coloured(room, static_cast<int>(series.colour), series_mark(room, series.colour)), series.name);
    }
    for (const LimitLine& limit : panel.limits) entry(joined({glyphs.limit, glyphs.limit}), limit.label);
  }
  return lines;
}

std::size_t row_of_value(double value, const Ticks& ticks, std::size_t rows) {
  return static_cast<std::size_t>(
      std::lround(scaled(value, ticks.first, ticks.last(), static_cast<double>(rows - 1), 0)));
}

void write_panel(std::string& chart, const Picture& picture, const Panel& panel, const HeldRows& held,
                 const ChartRoom& room, std::size_t label_width, std::size_t columns, std::size_t rows) {
  const Glyphs& glyphs = room.utf8 ? utf8_glyphs : ascii_glyphs;
  const std::size_t per_x = room.utf8 ? 2 : 1;
  const std::size_t per_y = room.utf8 ? 4 : 1;
  Canvas canvas{columns, rows, std::vector<Cell>(columns * rows)};
  const double dots_across = static_cast<double>(columns * per_x - 1);
  const double dots_down = static_cast<double>(rows * per_y - 1);
  for (const LimitLine& limit : panel.limits) {
    const std::size_t row = row_of_value(limit.value, panel.y, rows);
    for (std::size_t column = 0; column < columns; ++column) canvas.at(column, row).limit = true;
  }
  for (const Series& series : panel.series) {
    bool before = false;
    long last_x = 0;
    long last_y = 0;
    for (std::size_t row = 0; row < held.xs.size(); ++row) {
      const double x = held.xs[row];
      const double y = held.values[row * held.width + series.column];
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      const long dot_x = std::lround(scaled(x, picture.x.first, picture.x.last(), 0, dots_across));
      const long dot_y = std::lround(scaled(y, panel.y.first, panel.y.last(), dots_down, 0));
      draw_segment(canvas, before ? last_x : dot_x, before ? last_y : dot_y, dot_x, dot_y,
                   static_cast<int>(series.colour), per_x, per_y);
      before = true;
      last_x = dot_x;
      last_y = dot_y;
    }
  }
  // The y ticks' labels, each at its row; a tick on a row taken already is left out.
  std::vector<std::string> labels(rows);
  for (std::size_t i = 0; i < panel.y.count; ++i) {
    const std::size_t row = row_of_value(panel.y.at(i), panel.y, rows);
    if (labels[row].empty()) labels[row] = tick_label(panel.y.at(i), panel.y.decimals);
  }
  chart += joined({std::string(label_width + 1, ' '), panel.axis, "\n"});
  for (std::size_t row = 0; row < rows; ++row) {
    const std::string& label = labels[row];
    chart += std::string(label_width - std::min(label.size(), label_width), ' ');
    chart += label;
    chart += label.empty() ? glyphs.vertical : glyphs.tick_left;
    for (std::size_t column = 0; column < columns; ++column) {
      const Cell& cell = canvas.at(column, row);
      if (cell.series != no_series) {
        const std::string mark =
            room.utf8 ? braille(cell.dots)
                      : std::string(1, ascii_marks[static_cast<std::size_t>(cell.series) % ascii_marks.size()]);
        chart += coloured(room, cell.series, mark);
      } else {
        chart += cell.limit ? glyphs.limit : " ";
      }
    }
    chart += "\n";
  }
}

// The x axis under the last panel: its line with the ticks, their labels, its name.
void write_x_axis(std::string& chart, const Picture& picture, const ChartRoom& room, std::size_t label_width,
                  std::size_t columns) {
  const Glyphs& glyphs = room.utf8 ? utf8_glyphs : ascii_glyphs;
  std::vector<bool> ticked(columns);
  std::string labels(label_width + 1 + columns, ' ');
  std::size_t free_from = 0;
  for (std::size_t i = 0; i < picture.x.count; ++i) {
    const auto column = static_cast<std::size_t>(
        std::lround(scaled(picture.x.at(i), picture.x.first, picture.x.last(), 0, static_cast<double>(columns - 1))));
    ticked[column] = true;
    const std::string label = tick_label(picture.x.at(i), picture.x.decimals);
    const std::size_t centre = label_width + 1 + column;
    // Centred under its tick, or as far right as the line goes.
    const std::size_t centred = centre >= label.size() / 2 ? centre - label.size() / 2 : 0;
    const std::size_t start = std::min(centred, labels.size() - std::min(label.size(), labels.size()));
    if (start < free_from || start + label.size() > labels.size()) continue;
    labels.replace(start, label.size(), label);
    free_from = start + label.size() + 1;
  }
  chart += std::string(label_width, ' ');
  chart += glyphs.corner;
  for (std::size_t column = 0; column < columns; ++column)
    chart += ticked[column] ? glyphs.tick_below : glyphs.horizontal;
  chart += "\n";
  labels.erase(labels.find_last_not_of(' ') + 1);
  chart += joined({labels, "\n"});
  const std::size_t width = label_width + 1 + columns;
  const std::size_t name_size = std::min(picture.x_name.size(), width);
  chart += joined({std::string((width - name_size) / 2, ' '), picture.x_name.substr(0, name_size), "\n"});
}

void write_chart_row(Output&, const Table& table, std::span<const float> values, WriterState& state,
                     const KeptFields&) {
  hold_row(table, values, state);
}

void write_chart_end(Output& output, const Table& table, WriterState& state) {
  const ChartRoom& room = state.room;
  const auto columns = static_cast<std::size_t>(std::max(room.columns, 40));
  const auto lines = static_cast<std::size_t>(std::max(room.rows, 12)) - 1;  // a line for the prompt after it
  // The x ticks about ten columns apart.
  const Picture picture = picture_of(table, state.held, state.plotted, state.limits, state.x, columns / 12, 4);
  const std::vector<std::string> legend = legend_lines(picture, room);
  std::size_t label_width = 1;
  for (const Panel& panel : picture.panels) {
    for (std::size_t i = 0; i < panel.y.count; ++i) {
      label_width = std::max(label_width, tick_label(panel.y.at(i), panel.y.decimals).size());
    }
  }
  const std::size_t panels = std::max<std::size_t>(picture.panels.size(), 1);
  const std::size_t fixed = legend.size() + 3 + (state.closing ? 1 : 0) + panels;
  // The panels share the rows left, the first one more each until none is left over.
  const std::size_t left = lines > fixed ? lines - fixed : 0;
  const std::size_t plot_columns = columns - label_width - 1;
  std::string chart;
  for (const std::string& line : legend) chart += joined({line, "\n"});
  for (std::size_t i = 0; i < picture.panels.size(); ++i) {
    const std::size_t rows = std::max<std::size_t>(left / panels + (i < left % panels ? 1 : 0), 3);
    write_panel(chart, picture, picture.panels[i], state.held, room, label_width, plot_columns, rows);
  }
  write_x_axis(chart, picture, room, label_width, plot_columns);
  write_output(output, chart);
  end_row(output);
  write_closing_line(output, table, state);
}

// Whether the locale's characters are UTF-8: the first of LC_ALL, LC_CTYPE and LANG that is set says.
bool locale_is_utf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string text(value);
    for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text.find("UTF-8") != std::string::npos || text.find("UTF8") != std::string::npos;
  }
  return false;
}

}  // namespace

ChartRoom chart_room(bool at_terminal) {
  ChartRoom room;
  const char* term = std::getenv("TERM");
  const bool dumb = term != nullptr && std::string_view(term) == "dumb";
  room.utf8 = locale_is_utf8() && !dumb;
  const char* no_colour = std::getenv("NO_COLOR");
  room.colour = at_terminal && !dumb && (no_colour == nullptr || *no_colour == '\0');
  if (at_terminal) {
    const int columns = window_columns(1);
    const int rows = window_rows(1);
    if (columns > 0) room.columns = columns;
    if (rows > 0) room.rows = rows;
  }
  return room;
}

extern const Writer chart_writer{write_no_header, write_chart_row, write_chart_end};

}  // namespace console
