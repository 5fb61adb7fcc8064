// @vitest-environment jsdom
import fc from "fast-check";
import { describe, expect, test } from "vitest";
import { GraphicImportError } from "./errors";
import { sanitiseSvg, SVG_KEPT_ATTRIBUTES, SVG_KEPT_ELEMENTS, SVG_NAMESPACE } from "./sanitise";

const NS = `xmlns="${SVG_NAMESPACE}" xmlns:xlink="http://www.w3.org/1999/xlink"`;
const svg = (body: string, root = `viewBox="0 0 100 100"`) => `<svg ${NS} ${root}>${body}</svg>`;
const refusal = (text: string): string | undefined => {
  try {
    sanitiseSvg(text);
    return undefined;
  } catch (error) {
    if (error instanceof GraphicImportError) return error.kind;
    throw error;
  }
};

const KEPT_ATTRIBUTES = new Set(SVG_KEPT_ATTRIBUTES);

/**
 * The laws every output keeps, judged by the web view's own XML parser:
 * only kept elements in the SVG namespace, only kept attributes without a
 * namespace, "url(" only as url(#…), and sanitising again changes nothing.
 */
function expectLaws(output: string): void {
  const document = new DOMParser().parseFromString(output, "image/svg+xml");
  expect(document.getElementsByTagName("parsererror")).toHaveLength(0);
  const root = document.documentElement;
  expect([root.namespaceURI, root.localName]).toEqual([SVG_NAMESPACE, "svg"]);
  for (const element of [root, ...root.querySelectorAll("*")]) {
    expect(element.namespaceURI).toBe(SVG_NAMESPACE);
    expect(SVG_KEPT_ELEMENTS.has(element.localName)).toBe(true);
    for (const attribute of element.attributes) {
      if (attribute.name === "xmlns" && element === root) continue;
      expect(attribute.namespaceURI).toBeNull();
      expect(KEPT_ATTRIBUTES.has(attribute.localName)).toBe(true);
      expect(attribute.value.replace(/url\(#[\w.-]+\)/g, "")).not.toMatch(/url\(|:|\/|\\|&|<|javascript/i);
    }
  }
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_PROCESSING_INSTRUCTION | NodeFilter.SHOW_COMMENT);
  expect(walker.nextNode()).toBeNull();
  expect(sanitiseSvg(output)).toBe(output);
}

/** Attacks the sanitiser stops: refused with a kind, or gone from the output while the drawing stays. */
const ATTACKS: readonly (readonly [string, string, { refused: string } | { gone: RegExp }])[] = [
  // Scripts.
  ["script element", svg(`<script>alert(1)</script><rect width="5" height="5"/>`), { gone: /script|alert/ }],
  ["script in another prefix", svg(`<s:script xmlns:s="${SVG_NAMESPACE}">alert(1)</s:script>`), { gone: /alert/ }],
  ["script in CDATA", svg(`<script><![CDATA[alert(1)]]></script>`), { gone: /alert/ }],
  ["onload on the root", `<svg ${NS} onload="alert(1)" viewBox="0 0 10 10"/>`, { gone: /onload|alert/ }],
  ["onclick inside", svg(`<g><rect onclick="alert(1)" width="5" height="5"/></g>`), { gone: /onclick|alert/ }],
  ["upper-case handler", svg(`<rect ONLOAD="alert(1)" width="5" height="5"/>`), { gone: /alert/i }],
  [
    "javascript: address",
    svg(`<a href="javascript:alert(1)"><rect width="5" height="5"/></a>`),
    { gone: /javascript|<a/ },
  ],
  ["a with xlink:href", svg(`<a xlink:href="javascript:alert(1)"><text>x</text></a>`), { gone: /javascript/ }],
  ["set writing href", svg(`<a><set attributeName="href" to="javascript:alert(1)"/></a>`), { gone: /set|javascript/ }],
  ["set writing a handler", svg(`<rect><set attributeName="onclick" to="alert(1)"/></rect>`), { gone: /set|alert/ }],
  ["animate writing href", svg(`<animate attributeName="href" values="javascript:alert(1)"/>`), { gone: /animate/ }],
  [
    "foreignObject",
    svg(
      `<foreignObject><div xmlns="http://www.w3.org/1999/xhtml"><img src="x" onerror="alert(1)"/></div></foreignObject>`,
    ),
    { gone: /foreign|img|alert/ },
  ],
  ["img with onerror", svg(`<img/onerror="alert(1)"/>`), { refused: "unreadable" }],
  ["style element", svg(`<style>rect{fill:url(https://e.test/x)}</style>`), { gone: /style|https/ }],
  [
    "xml-stylesheet",
    `<?xml-stylesheet href="https://e.test/s.css"?>${svg(`<rect width="5" height="5"/>`)}`,
    { gone: /stylesheet|https/ },
  ],
  [
    "handler in the XHTML namespace",
    svg(`<h:p xmlns:h="http://www.w3.org/1999/xhtml" onclick="alert(1)"/>`),
    { gone: /alert/ },
  ],
  // Outside references.
  ["use href", svg(`<use href="https://e.test/a.svg#x"/>`), { gone: /use|https/ }],
  ["use xlink:href", svg(`<use xlink:href="#x"/>`), { gone: /use|href/ }],
  ["image href", svg(`<image href="https://e.test/a.png" width="9" height="9"/>`), { gone: /image|https/ }],
  ["image data: address", svg(`<image xlink:href="data:image/png;base64,AAAA"/>`), { gone: /data|image/ }],
  [
    "pattern href",
    svg(`<pattern id="p" href="https://e.test/p.svg#q"/><rect fill="url(#p)"/>`),
    { gone: /pattern|https/ },
  ],
  ["feImage", svg(`<filter id="f"><feImage href="https://e.test/a.png"/></filter>`), { gone: /filter|feImage|https/ }],
  ["fill with url(https:…)", svg(`<rect fill="url(https://e.test/a#g)"/>`), { gone: /https|fill/ }],
  ["stroke quoted url", svg(`<rect stroke="url('#g')"/>`), { gone: /stroke/ }],
  ["clip-path double-quoted url", svg(`<rect clip-path='url("#c")'/>`), { gone: /clip-path/ }],
  ["filter attribute", svg(`<rect filter="url(#f)"/>`), { gone: /filter/ }],
  ["mask attribute", svg(`<rect mask="url(#m)"/>`), { gone: /mask/ }],
  ["escaped url in style", svg(`<rect style="fill: \\75 rl(https://e.test/x)"/>`), { gone: /fill|https/ }],
  ["upper-case URL to outside", svg(`<rect fill="URL(https://e.test/x)"/>`), { gone: /fill/ }],
  [
    "style with url(https:…)",
    svg(`<rect style="stroke:url(https://e.test/x);fill:red"/>`),
    { gone: /style|stroke|https/ },
  ],
  ["data: address in fill", svg(`<rect fill="url(data:image/svg+xml,x)"/>`), { gone: /data|fill/ }],
  ["xml:base", svg(`<g xml:base="https://e.test/"><rect fill="url(#g)"/></g>`), { gone: /base|https/ }],
  // Entity expansion.
  [
    "billion laughs",
    `<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a "lol"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>${svg("<text>&b;</text>")}`,
    { refused: "unreadable" },
  ],
  [
    "external entity",
    `<!doctype svg [<!entity x SYSTEM "file:///etc/passwd">]>${svg("<text>&x;</text>")}`,
    { refused: "unreadable" },
  ],
  ["undeclared entity", svg("<text>&nbsp;</text>"), { refused: "unreadable" }],
  // Huge sizes.
  ["width 1e9", `<svg ${NS} width="1e9" height="10"/>`, { refused: "tooBig" }],
  ["viewBox of 1e308", `<svg ${NS} viewBox="0 0 1e308 1e308"/>`, { refused: "tooBig" }],
  ["viewBox with NaN", `<svg ${NS} viewBox="0 0 NaN 10"/>`, { refused: "unreadable" }],
  ["width Infinity", `<svg ${NS} width="Infinity" height="10"/>`, { refused: "unreadable" }],
  ["zero-width viewBox", `<svg ${NS} viewBox="0 0 0 10"/>`, { refused: "unreadable" }],
  ["16,385 wide", `<svg ${NS} width="16385" height="1"/>`, { refused: "tooBig" }],
  ["more than 16 million pixels", `<svg ${NS} width="5000" height="3201"/>`, { refused: "tooBig" }],
  ["2,097,153 characters", svg(`<desc>${"x".repeat(2_097_153)}</desc>`), { refused: "tooBig" }],
  ["10,001 elements", svg("<g/>".repeat(10_000)), { refused: "tooBig" }],
  ["depth 65", svg("<g>".repeat(64) + "</g>".repeat(64)), { refused: "tooBig" }],
  ["129 dash entries", svg(`<path stroke-dasharray="${Array(129).fill(5).join(" ")}"/>`), { refused: "tooBig" }],
  ["stroke-width 1e12", svg(`<path stroke-width="1e12"/>`), { gone: /1e12|e\+12/ }],
  ["stroke-width in style", svg(`<path style="stroke-width:1e12"/>`), { gone: /1e12|e\+12/ }],
  [
    "nested svg scales",
    svg(`<svg width="100" height="100" viewBox="0 0 0.01 0.01"><path stroke-dasharray="5 5"/></svg>`),
    { gone: /"5 5"/ },
  ],
  ["scale(0.0001)", svg(`<g transform="scale(0.0001)"/><path stroke-dasharray="5 5"/>`), { gone: /"5 5"/ }],
  ["zero matrix", svg(`<g transform="matrix(0 0 0 0 0 0)"/><path stroke-dasharray="5 5"/>`), { gone: /"5 5"/ }],
  ["malformed transform", svg(`<g transform="scale(1e999)"/><path stroke-dasharray="5 5"/>`), { gone: /"5 5"/ }],
];

describe("sanitiseSvg against attacks", () => {
  test.each(ATTACKS)("%s", (_, input, expected) => {
    if ("refused" in expected) {
      expect(refusal(input)).toBe(expected.refused);
      return;
    }
    const output = sanitiseSvg(input);
    expect(output).not.toMatch(expected.gone);
    expectLaws(output);
  });

  test("attacks and the depth and element limits sit at their edges", () => {
    expect(refusal(svg("<g/>".repeat(9_999)))).toBeUndefined();
    expect(refusal(svg("<g>".repeat(63) + "</g>".repeat(63)))).toBeUndefined();
    expect(refusal(svg(`<desc>${"x".repeat(2_097_152 - svg("<desc></desc>").length)}</desc>`))).toBeUndefined();
    expect(refusal(`<svg ${NS} width="4000" height="4000"/>`)).toBeUndefined();
  });
});

describe("sanitiseSvg keeps the drawing", () => {
  test.each([
    [
      "script gone, onclick gone, the rest kept",
      svg(`<script>x()</script><rect onclick="x()" x="1" width="5" height="5" fill="red"/>`),
      `<svg xmlns="${SVG_NAMESPACE}" viewBox="0 0 100 100" width="100" height="100"><rect x="1" width="5" height="5" fill="red"/></svg>`,
    ],
    [
      "a fill into the drawing stays, an outside one is dropped",
      svg(
        `<defs><radialGradient id="gradient"><stop offset="1" stop-color="#fff"/></radialGradient></defs><circle r="4" fill="url(#gradient)"/><circle r="4" fill="url(https://e.test/g)"/>`,
      ),
      `<svg xmlns="${SVG_NAMESPACE}" viewBox="0 0 100 100" width="100" height="100"><defs><radialGradient id="gradient"><stop offset="1" stop-color="#fff"/></radialGradient></defs><circle r="4" fill="url(#gradient)"/><circle r="4"/></svg>`,
    ],
    [
      "a percentage width means the viewBox size",
      `<svg ${NS} width="50%" viewBox="0 0 200 100"/>`,
      `<svg xmlns="${SVG_NAMESPACE}" viewBox="0 0 200 100" width="200" height="100"/>`,
    ],
    ["no size at all is 300 × 150", `<svg ${NS}/>`, `<svg xmlns="${SVG_NAMESPACE}" width="300" height="150"/>`],
    [
      "units become pixels",
      `<svg ${NS} width="1in" height="6pc"/>`,
      `<svg xmlns="${SVG_NAMESPACE}" width="96" height="96"/>`,
    ],
    [
      "style properties become attributes over the plain ones; other declarations go",
      svg(`<path fill="blue" style="FILL: red; behavior: url(x.htc); stroke-width: 2"/>`),
      `<svg xmlns="${SVG_NAMESPACE}" viewBox="0 0 100 100" width="100" height="100"><path fill="red" stroke-width="2"/></svg>`,
    ],
    [
      "text kept only where text belongs, entities decoded and written again",
      svg(`loose<g>words<text x="2">A &amp; B &#x3C;3<tspan>!</tspan></text></g>`),
      `<svg xmlns="${SVG_NAMESPACE}" viewBox="0 0 100 100" width="100" height="100"><g><text x="2">A &amp; B &lt;3<tspan>!</tspan></text></g></svg>`,
    ],
    [
      "font families: quoted and bare names stay, anything else goes",
      svg(`<text font-family="'Open Sans', serif"/><text font-family="a;b"/>`),
      `<svg xmlns="${SVG_NAMESPACE}" viewBox="0 0 100 100" width="100" height="100"><text font-family="'Open Sans', serif"/><text/></svg>`,
    ],
  ])("%s", (_, input, expected) => {
    expect(sanitiseSvg(input)).toBe(expected);
    expectLaws(expected);
  });

  const dashes = (body: string, root?: string) =>
    [...sanitiseSvg(svg(body, root)).matchAll(/stroke-dasharray="([^"]*)"/g)].map((m) => m[1]);
  test.each([
    ["0.001 and 1 in a 100-unit drawing", `<path stroke-dasharray="0.001 1"/>`, ["none"]],
    ["all zeros", `<path stroke-dasharray="0 0"/>`, ["none"]],
    ["none stays", `<path stroke-dasharray="none"/>`, ["none"]],
    ["a negative entry drops it", `<path stroke-dasharray="5 -1"/>`, []],
    ["entries above 4E are capped", `<path stroke-dasharray="5,1e9"/>`, ["5 400"]],
    ["a percentage in a plain drawing stays", `<path stroke-dasharray="5% 1"/>`, ["5% 1"]],
    ["a percentage beside a nested svg goes", `<svg/><path stroke-dasharray="5% 1"/>`, ["none"]],
    [
      "scale 0.0001 anywhere turns every dash array to none",
      `<path stroke-dasharray="5 5"/><g transform="translate(3) scale(0.0001)"><path stroke-dasharray="4"/></g>`,
      ["none", "none"],
    ],
    [
      "a fine dash under a scale of 2 is re-checked at twice the extent",
      `<g transform="scale(2)"><path stroke-dasharray="0.3 5"/></g>`,
      ["none"],
    ],
    [
      "rotate, translate and skew leave dashes be",
      `<g transform="rotate(30) translate(4,5) skewX(10)"><path stroke-dasharray="4 4"/></g>`,
      ["4 4"],
    ],
  ])("dashes: %s", (_, body, expected) => {
    expect(dashes(body)).toEqual(expected);
  });

  test.each([
    ["stroke-width", "-1", undefined],
    ["stroke-width", "1e12", "400"],
    ["stroke-width", "2mm", String(2 * (96 / 25.4))],
    ["stroke-dashoffset", "-1e6", "-400"],
    ["stroke-miterlimit", "100", "32"],
    ["stroke-miterlimit", "0.5", "1"],
  ])("%s %s is bounded to %s", (name, value, expected) => {
    const match = new RegExp(`${name}="([^"]*)"`).exec(sanitiseSvg(svg(`<path ${name}="${value}"/>`)));
    expect(match?.[1]).toBe(expected);
  });
});

describe("sanitiseSvg refuses what it cannot read", () => {
  test.each([
    ["not XML", "<svg"],
    ["an HTML root", `<html xmlns="http://www.w3.org/1999/xhtml"/>`],
    ["svg outside the SVG namespace", `<svg width="1" height="1"/>`],
    ["mismatched tags", `<svg ${NS}><g></svg>`],
    ["a bare ampersand", svg("<text>a & b</text>")],
    ["an unbound prefix", svg("<x:g/>")],
    ["two roots", `${svg("")}${svg("")}`],
    ["a control character", svg("<text>\u0001</text>")],
    ["an unparsable width", `<svg ${NS} width="ten"/>`],
    ["a three-number viewBox", `<svg ${NS} viewBox="0 0 10"/>`],
  ])("%s", (_, input) => {
    expect(refusal(input)).toBe("unreadable");
  });
});

const ELEMENTS = [
  ...SVG_KEPT_ELEMENTS,
  "script",
  "a",
  "set",
  "animate",
  "foreignObject",
  "style",
  "use",
  "image",
  "pattern",
  "feImage",
  "filter",
  "mask",
  "iframe",
];
const ATTRIBUTES = [
  ...SVG_KEPT_ATTRIBUTES,
  "onload",
  "onclick",
  "href",
  "xlink:href",
  "xml:base",
  "style",
  "attributeName",
  "to",
];
const VALUES = [
  "url(#a)",
  "url(https://e.test/x)",
  "javascript:alert(1)",
  "red",
  "10",
  "50%",
  "1e308",
  "NaN",
  "scale(0.0001)",
  "matrix(0,0,0,0,0,0)",
  "0.001 1",
  "url('#a')",
  "u\\rl(#a)",
  "data:image/png;base64,AA",
  "fill:url(https://e.test/a);stroke-dasharray:1%",
  "0 0 10 10",
];
const escape = (s: string) => s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/"/g, "&quot;");

const tree: fc.Arbitrary<string> = fc.letrec<{ node: string }>((tie) => ({
  node: fc
    .tuple(
      fc.constantFrom(...ELEMENTS),
      fc.uniqueArray(fc.tuple(fc.constantFrom(...ATTRIBUTES), fc.oneof(fc.constantFrom(...VALUES), fc.string())), {
        maxLength: 4,
        selector: ([name]) => name,
      }),
      fc.array(fc.oneof({ maxDepth: 6, withCrossShrink: true }, fc.string().map(escape), tie("node")), {
        maxLength: 4,
      }),
    )
    .map(
      ([name, attributes, children]) =>
        `<${name}${attributes.map(([n, v]) => ` ${n}="${escape(v)}"`).join("")}>${children.join("")}</${name}>`,
    ),
})).node;

/** Refused with one of the sanitiser's kinds, or an output that keeps the laws, well within the time bound. */
function expectSafe(input: string): void {
  const started = performance.now();
  let output: string | undefined;
  try {
    output = sanitiseSvg(input);
  } catch (error) {
    expect(error).toBeInstanceOf(GraphicImportError);
    expect(["tooBig", "unreadable"]).toContain((error as GraphicImportError).kind);
  }
  expect(performance.now() - started).toBeLessThan(250);
  if (output !== undefined) expectLaws(output);
}

describe("sanitiseSvg fuzzed", () => {
  test("generated trees", () => {
    fc.assert(
      fc.property(tree, fc.constantFrom("", `viewBox="0 0 100 50"`, `width="20mm" height="5"`), (body, root) =>
        expectSafe(svg(body, root)),
      ),
      { numRuns: 1500 },
    );
  });

  test("mutations of the attack files", () => {
    const seeds = ATTACKS.map(([, input]) => input).filter((input) => input.length < 20_000);
    const edit = fc.tuple(
      fc.nat(),
      fc.nat(8),
      fc.oneof(
        fc.constantFrom(
          "<",
          ">",
          '"',
          "'",
          "&",
          ";",
          ":",
          "/",
          "=",
          "!",
          "?",
          "]]>",
          "<!--",
          "&#0;",
          "xmlns:a='x'",
          " on",
        ),
        fc.string({ maxLength: 6 }),
      ),
    );
    fc.assert(
      fc.property(fc.constantFrom(...seeds), fc.array(edit, { minLength: 1, maxLength: 4 }), (seed, edits) => {
        let text = seed;
        for (const [at, remove, insert] of edits) {
          const i = at % (text.length + 1);
          text = text.slice(0, i) + insert + text.slice(i + remove);
        }
        expectSafe(text);
      }),
      { numRuns: 3000 },
    );
  });
});
