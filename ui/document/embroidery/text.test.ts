import { describe, expect, it } from "vitest";
import { cleanFieldText, decodeWindows1252, richTextToPlain } from "./index";

describe("decodeWindows1252", () => {
  it("maps the code page's upper half and keeps its five unassigned bytes", () => {
    const bytes = Uint8Array.from([0x41, 0x80, 0x81, 0x8d, 0x8f, 0x90, 0x9d, 0x93, 0x94, 0x99, 0xe9, 0xff]);
    expect(decodeWindows1252(bytes, 0, bytes.length)).toBe("A€\x81\x8d\x8f\x90\x9d“”™éÿ");
  });
  it("reads positions past the end as zero bytes", () => {
    expect(decodeWindows1252(Uint8Array.from([0x61, 0x62]), 1, 3)).toBe("b\0\0");
  });
  it.each([-1, 1.5, 2 ** 40, Number.NaN])("refuses a length of %s", (length) => {
    expect(() => decodeWindows1252(new Uint8Array(4), 0, length)).toThrow(RangeError);
  });
});

describe("cleanFieldText", () => {
  it.each([
    ["Rose\0garbage", "Rose"],
    ["  Tulip  \t ", "  Tulip"],
    ["a\x01b\x7fc\x85d\u009fe", "abcde"],
    ["", ""],
  ])("%j → %j", (input, output) => expect(cleanFieldText(input)).toBe(output));
});

describe("richTextToPlain", () => {
  it.each([
    ["plain text is trimmed", "  Hello\x07 there  ", "Hello there"],
    ["HTML loses its tags", "<p>Wash <b>cold</b></p><p>Dry flat &amp; low</p>", "Wash cold\nDry flat & low"],
    ["a lone angle bracket is not HTML", "a < b > c", "a < b > c"],
    ["paragraphs, tabs and escapes", "{\\rtf1 One\\par Two\\tab 3 \\{x\\} \\\\}", "One\nTwo\t3 {x} \\"],
    [
      "ignored destinations",
      "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0;}{\\*\\generator Writer;}{\\info{\\title T}}Body}",
      "Body",
    ],
    ["hex bytes as Windows-1252", "{\\rtf1 caf\\'e9 \\'93q\\'94 \\'zz!}", "café “q” zz!"],
    ["unicode with the default skip of one", "{\\rtf1 a\\u8364?b}", "a€b"],
    ["\\uc0 skips nothing", "{\\rtf1\\uc0 a\\u8364 b}", "a€b"],
    ["\\uc2 skips two, and the skip count returns with the group", "{\\rtf1 {\\uc2 \\u8364??x}\\u8364?y}", "€x€y"],
    ["negative \\u parameters count round 65536", "{\\rtf1 \\u-10179?\\u-8704?}", "\ud83d\ude00"],
    ["\\bin skips its bytes", "{\\rtf1 a\\bin3 }}}b}", "ab"],
    ["\\bin past the end stops reading", "{\\rtf1 a\\bin99 xyz", "a"],
    ["spaces before a line feed go, three line feeds become two", "{\\rtf1 a  \\par\\par\\par\\par b}", "a\n\nb"],
    ["line breaks in the source are not text", "{\\rtf1 a\r\nb}", "ab"],
    ["a closing brace at depth 0 stops reading", "{\\rtf1 a}}b", "a"],
  ])("%s", (_name, input, output) => {
    expect(richTextToPlain(input)).toBe(output);
  });

  it("stops at the output limit and at 256 levels of groups", () => {
    expect(richTextToPlain(`{\\rtf1 ${"x".repeat(100)}}`, 10)).toBe("x".repeat(10));
    expect(richTextToPlain(`{\\rtf1 a${"{".repeat(300)}b${"}".repeat(300)}}`)).toBe("a");
    expect(richTextToPlain("word ".repeat(10_000), 22)).toBe("word word word word wo");
  });

  it("looks at no more than 4 MiB characters", () => {
    const huge = `{\\rtf1 ${"{\\*\\x ".repeat(1)}${"y".repeat(5_000_000)}}}tail`;
    expect(richTextToPlain(huge)).toBe("");
  });
});
