import { describe, expect, it, vi } from "vitest";

// On Node, pdf.js runs its build for older engines, with its worker code in-process.
vi.mock("pdfjs-dist", () => import("pdfjs-dist/legacy/build/pdf.mjs"));
import "pdfjs-dist/legacy/build/pdf.worker.mjs";
import { validateStorePdf } from "./pdf-check";

/** A one-page PDF with `catalog` added to its catalogue, `page` to its page and `extra` objects from 5 on. */
function pdf(catalog = "", page = "", extra: string[] = []): Uint8Array {
  const objects = [
    `<</Type/Catalog/Pages 2 0 R${catalog}>>`,
    "<</Type/Pages/Kids[3 0 R]/Count 1>>",
    `<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Contents 4 0 R${page}>>`,
    "<</Length 8>>stream\n0 0 m S\nendstream",
    ...extra,
  ];
  let text = "%PDF-1.7\n";
  const offsets: number[] = [];
  objects.forEach((body, i) => {
    offsets.push(text.length);
    text += `${i + 1} 0 obj\n${body}\nendobj\n`;
  });
  const xref = text.length;
  text += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const offset of offsets) text += `${String(offset).padStart(10, "0")} 00000 n \n`;
  text += `trailer\n<</Size ${objects.length + 1}/Root 1 0 R>>\nstartxref\n${xref}\n%%EOF\n`;
  return new TextEncoder().encode(text);
}

const outcome = (bytes: Uint8Array) =>
  validateStorePdf(bytes).then(
    () => "passed",
    (error: unknown) => (error instanceof Error ? error.message : String(error)),
  );

const REFUSED = "This PDF contains unsupported active content.";

describe("validateStorePdf over pdf.js", () => {
  it("passes a plain PDF with a web link and refuses forms, attachments and scripts", async () => {
    const link = "<</Type/Annot/Subtype/Link/Rect[0 0 50 50]/A<</S/URI/URI(https://example.org)>>>>";
    const cases: [string, Uint8Array, string][] = [
      ["plain", pdf(), "passed"],
      ["a web link", pdf("", "/Annots[5 0 R]", [link]), "passed"],
      [
        "a form field",
        pdf("/AcroForm<</Fields[5 0 R]>>", "/Annots[5 0 R]", [
          "<</Type/Annot/Subtype/Widget/FT/Tx/T(name)/Rect[0 0 50 20]/P 3 0 R>>",
        ]),
        REFUSED,
      ],
      [
        "an attachment",
        pdf("/Names<</EmbeddedFiles<</Names[(a.txt) 5 0 R]>>>>", "", [
          "<</Type/Filespec/F(a.txt)/EF<</F 6 0 R>>>>",
          "<</Type/EmbeddedFile/Length 2>>stream\nhi\nendstream",
        ]),
        REFUSED,
      ],
      [
        "document JavaScript",
        pdf("/Names<</JavaScript<</Names[(x) 5 0 R]>>>>", "", ["<</S/JavaScript/JS(app.alert(1))>>"]),
        REFUSED,
      ],
      ["page JavaScript", pdf("", "/AA<</O<</S/JavaScript/JS(app.alert(1))>>>>"), REFUSED],
      [
        "a link that runs a named action",
        pdf("", "/Annots[5 0 R]", ["<</Type/Annot/Subtype/Link/Rect[0 0 50 50]/A<</S/Named/N/Print>>>>"]),
        REFUSED,
      ],
      ["no PDF at all", new TextEncoder().encode("not a pdf"), "PDF could not be opened: damaged"],
    ];
    for (const [what, bytes, expected] of cases) expect(await outcome(bytes), what).toBe(expected);
  });
});
