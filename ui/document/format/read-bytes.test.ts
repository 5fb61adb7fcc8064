import { describe, expect, it } from "vitest";
import { chart } from "../testing/fixtures";
import { locateCellRows } from "./locate-rows";
import { readPatternBytes, readPatternJson, type ReadPatternOptions } from "./read";
import { writePatternJson } from "./write";

const utf8 = (text: string) => new TextEncoder().encode(text);
const written = writePatternJson(chart({ cols: 3, rows: 2, cells: "012 210", colors: 2 }));
const rows = '[\n      "1x0 1x1 1x2",\n      "1x2 1x1 1x0"\n    ]';
/** The written text with its rows list replaced. */
const withRows = (list: string) => written.replace(rows, list);

/** What a read gives or throws, for comparing two reads. */
function outcome(read: () => unknown): unknown {
  try {
    return { read: read() };
  } catch (error) {
    return { error: error instanceof Error ? { ...error, name: error.name, message: error.message } : error };
  }
}

describe("reading a chart text from its bytes", () => {
  it.each<[string, Uint8Array, boolean, ReadPatternOptions?]>([
    ["a written chart", utf8(written), true],
    [
      "unknown members before and after the rows, with non-ASCII names",
      utf8(
        written
          .replace('"formatVersion": 1,', '"ä": "ö",\n  "formatVersion": 1,')
          .replace(/\n}\n$/, ',\n  "zé": [1]\n}\n'),
      ),
      true,
    ],
    ["a byte-order mark", utf8(`\ufeff${written}`), true],
    ["two byte-order marks", utf8(`\ufeff\ufeff${written}`), false],
    ["a faulty row", utf8(withRows('[\n "1x0 1x1 1x2",\n "1x2  2x1"]')), true],
    ["too few rows", utf8(withRows('["3x1"]')), true],
    ["no rows", utf8(withRows("[]")), true],
    ["an escape in a row", utf8(withRows('["1x0 1x1 1x2", "1x2 1x1 1x\\u0030"]')), false],
    ["a row that is not a string", utf8(withRows('["1x0 1x1 1x2", 3]')), false],
    ["a non-ASCII row", utf8(withRows('["1x0 1x1 1x2", "3x1é"]')), true],
    ["a control character in a row", utf8(withRows('["1x0 1x1 1x2", "3x1\u0001"]')), true],
    [
      "a row that is not UTF-8",
      Uint8Array.from([...utf8(withRows('["1x0 1x1 1x2", "3x1_"]'))].map((b) => (b === 0x5f ? 0xc3 : b))),
      true,
    ],
    ["rows given twice", utf8(written.replace('"encoding": "rle",', '"rows": 0,\n    "encoding": "rle",')), false],
    ["cells given twice", utf8(written.replace('"formatVersion": 1,', `"formatVersion": 1,\n  "cells": 7,`)), false],
    [
      "cells rows in a record before the real ones",
      utf8(written.replace('"formatVersion": 1,', `"formatVersion": 1,\n  "x": {"cells": {"rows": ${rows}}},`)),
      true,
    ],
    ["an escaped name for cells", utf8(written.replace('"cells"', '"\\u0063ells"')), false],
    ["broken JSON after the rows", utf8(written.replace(/"units": "(\w+)"/, '"units": $1')), true],
    ["a byte-order mark after the rows", utf8(written.replace(/\n}\n$/, "\n\ufeff}\n")), true],
    ["bytes that are not UTF-8", Uint8Array.from([...utf8(written.slice(0, -3)), 0xff, 0x7d]), true],
    ["a newer format", utf8(written.replace('"formatVersion": 1', '"formatVersion": 2')), true],
    [
      "an older format and its migration",
      utf8(written.replace('"formatVersion": 1', '"formatVersion": 0')),
      true,
      { migrations: { 0: (record) => ({ ...record, id: "migrated" }) } },
    ],
  ])("reads %s as the whole text's reading does", (_name, bytes, located, options) => {
    expect(locateCellRows(bytes) !== null).toBe(located);
    const text = outcome(() => new TextDecoder("utf-8", { fatal: true }).decode(bytes));
    const expected =
      "read" in (text as object) ? outcome(() => readPatternJson((text as { read: string }).read, options)) : null;
    const actual = outcome(() => readPatternBytes(bytes, options));
    if (expected) expect(actual).toEqual(expected);
    else expect(actual).toMatchObject({ error: { code: "INVALID_JSON", message: "pattern.json is not valid UTF-8." } });
  });
});
