import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { DEFAULT_BUYER_COPIES_CONFIG as config, buyerCopiesConfig } from "./config";
import { buyerCopyFileName } from "./file-names";
import {
  buyersFromRows,
  duplicateBuyerRows,
  guessBuyerColumns,
  MAX_ORDERS_FILE_BYTES,
  parseDelimitedText,
  parsePastedBuyers,
  readOrdersFile,
} from "./lists";
import { buyerCopyLogCsv, type BuyerCopyLogEntry } from "./log";

describe("pasted buyers", () => {
  it.each([
    ["North Mill, 1001", { name: "North Mill", order: "1001" }],
    ["Mill\tNorth\t1001", { name: "Mill, North", order: "1001" }],
    ["Ann Reader; ann@example.com; #A-77", { name: "Ann Reader", order: "#A-77" }],
    ["Ann Reader, ann@example.com", { name: "Ann Reader", order: "" }],
    ["Ann, Reader", { name: "Ann, Reader", order: "" }],
    ["Łucja", { name: "Łucja", order: "" }],
    [`Wren, ${"1".repeat(41)}`, { name: `Wren, ${"1".repeat(41)}`, order: "" }],
  ])("reads %j", (line, buyer) => {
    expect(parsePastedBuyers(line)).toEqual({ buyers: [buyer], unreadable: [] });
  });

  it("numbers lines from 1 counting blank ones, and a line of only an address and an order is unreadable", () => {
    expect(parsePastedBuyers("Ann\r\n\r\nann@example.com; 1001\rBo\n")).toEqual({
      buyers: [
        { name: "Ann", order: "" },
        { name: "Bo", order: "" },
      ],
      unreadable: [3],
    });
  });
});

describe("orders files", () => {
  it("reads ';' files by their headings, keeping quoted separators and doubled quotes", () => {
    const rows = parseDelimitedText('\ufeffOrder ID;Buyer Name;Total\r\n1001;"Mill; ""North""";3,50\n\n;;\n1002;Bo\n');
    expect(rows).toEqual([
      ["Order ID", "Buyer Name", "Total"],
      ["1001", 'Mill; "North"', "3,50"],
      ["1002", "Bo"],
    ]);
    const columns = guessBuyerColumns(rows, config.headers);
    expect(columns).toEqual({ name: 1, order: 0, header: true });
    expect(buyersFromRows(rows, columns).buyers).toEqual([
      { name: 'Mill; "North"', order: "1001" },
      { name: "Bo", order: "1002" },
    ]);
  });

  it("keeps commas inside quotes, and a line break too", () => {
    expect(parseDelimitedText('a,"b,c\nd",e')).toEqual([["a", "b,c\nd", "e"]]);
    expect(parseDelimitedText("a\tb\nc\td")).toEqual([
      ["a", "b"],
      ["c", "d"],
    ]);
  });

  it.each([
    [
      "an unknown header of words",
      [
        ["Client", "Ref"],
        ["Ann", "7"],
      ],
      { name: -1, order: -1, header: true },
    ],
    ["a first row of numbers", [["1001", "A7"]], { name: -1, order: -1, header: false }],
    ["underscored headings", [["ORDER_NO", "Shipping  Name"]], { name: 1, order: 0, header: true }],
  ])("guesses the columns of %s", (_, rows, columns) => {
    expect(guessBuyerColumns(rows, config.headers)).toEqual(columns);
  });

  it("counts rows without a name or with an address for one as unreadable, and none without a name column", () => {
    const rows = [["name", "order"], ["", "1"], ["a@b.co", "2"], ["Ann"]];
    expect(buyersFromRows(rows, { name: 0, order: 1, header: true })).toEqual({
      buyers: [{ name: "Ann", order: "" }],
      unreadable: [2, 3],
    });
    expect(buyersFromRows(rows, { name: -1, order: 1, header: true })).toEqual({ buyers: [], unreadable: [] });
  });

  it("refuses a file above the size cap and one without rows, and replaces bad UTF-8", () => {
    expect(readOrdersFile(new Uint8Array(MAX_ORDERS_FILE_BYTES + 1))).toBeNull();
    expect(readOrdersFile(new TextEncoder().encode(" \n,,\n"))).toBeNull();
    expect(readOrdersFile(Uint8Array.of(0x41, 0xff, 0x42))).toEqual([["A\ufffdB"]]);
  });

  it("parses any text without throwing into rows that each hold something", () => {
    fc.assert(
      fc.property(fc.string({ unit: fc.constantFrom('"', ",", ";", "\t", "\r", "\n", "a", " ", "\ufeff") }), (text) => {
        for (const row of parseDelimitedText(text)) expect(row.some((c) => c.trim() !== "")).toBe(true);
      }),
    );
    fc.assert(fc.property(fc.string({ unit: "binary" }), (text) => void parseDelimitedText(text)));
  });
});

describe("typed lists", () => {
  it("marks WREN as repeating Wren with the same order, not with another order", () => {
    const buyers = [
      { name: "Wren", order: "1" },
      { name: " WREN ", order: "1" },
      { name: "wren", order: "2" },
    ];
    expect([...duplicateBuyerRows(buyers)]).toEqual([1]);
  });
});

describe("copy file names", () => {
  const name = (title: string, buyer: { name: string; order: string }, taken = new Set<string>()) =>
    buyerCopyFileName(title, buyer, taken, "Pattern");
  it.each([
    ["", { name: "CON", order: "" }, "Pattern – CON_.pdf"],
    ["aux", { name: "Ann", order: "7" }, "aux_ – Ann – 7.pdf"],
    ["T", { name: "../a/b\u0000c", order: ".." }, "T – a b c.pdf"],
    ["Rings: Large?", { name: "  Ann   Reader. ", order: "#1" }, "Rings Large – Ann Reader – #1.pdf"],
  ])("names title %j and %j", (title, buyer, file) => {
    expect(name(title, buyer)).toBe(file);
  });

  it("numbers repeats past the names taken, case ignored", () => {
    const taken = new Set(["t – wren – 1.pdf"]);
    expect([name("T", { name: "Wren", order: "1" }, taken), name("T", { name: "wren", order: "1" }, taken)]).toEqual([
      "T – Wren – 1 (2).pdf",
      "T – wren – 1 (3).pdf",
    ]);
  });

  it("keeps a 300-character name within 140 points and 210 bytes", () => {
    for (const letter of ["a", "ł", "🧶"]) {
      const base = name("T", { name: letter.repeat(300), order: "" }).replace(/\.pdf$/, "");
      expect([...base].length).toBeLessThanOrEqual(140);
      expect(new TextEncoder().encode(base).length).toBeLessThanOrEqual(210);
    }
  });
});

describe("the exported log and the settings", () => {
  it("writes formulas inert and quotes commas, every row ending CR LF", () => {
    const entry: BuyerCopyLogEntry = {
      copyId: "f773d32b",
      patternId: "p",
      title: "=SUM(A1)",
      name: "Mill, North",
      order: '-"1"',
      madeOn: "2026-03-01",
      file: "a.pdf",
    };
    const csv = buyerCopyLogCsv([entry], {
      title: "Pattern",
      name: "Name",
      order: "Order number",
      madeOn: "Made on",
      copyId: "Copy id",
      file: "File",
    });
    expect(csv).toBe(
      '\ufeffPattern,Name,Order number,Made on,Copy id,File\r\n\'=SUM(A1),"Mill, North","\'-""1""",2026-03-01,f773d32b,a.pdf\r\n',
    );
  });

  it("takes the parsed remote group as it is, leaving out a help address that is not https", () => {
    const group = { batchWarn: 10, batchMax: 20, nameHeaders: ["Kunde"], orderHeaders: [], helpUrl: "http://x" };
    expect(buyerCopiesConfig(group)).toEqual({
      batchWarn: 10,
      batchMax: 20,
      headers: { name: ["Kunde"], order: [] },
      helpUrl: "",
    });
    expect(buyerCopiesConfig({ ...group, helpUrl: "https://x/leaks" }).helpUrl).toBe("https://x/leaks");
  });
});
