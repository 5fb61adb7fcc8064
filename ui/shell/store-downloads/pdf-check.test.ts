import { describe, expect, it } from "vitest";
import type { PdfDocument } from "../../pdf";
import { validateStorePdf, type PdfFacility } from "./pdf-check";

function facility(active: boolean | Error) {
  const closed: PdfDocument[] = [];
  const document: PdfDocument = { pages: 1, title: "", page: () => Promise.reject(new Error("unused")) };
  const used: PdfFacility = {
    open: async () => document,
    close: async (d) => void closed.push(d),
    hasActiveContent: async () => {
      if (active instanceof Error) throw active;
      return active;
    },
  };
  return { used, closed, document };
}

describe("validateStorePdf", () => {
  it("refuses active content and closes the document whatever happens", async () => {
    const clean = facility(false);
    await expect(validateStorePdf(new Uint8Array([1]), clean.used)).resolves.toBeUndefined();
    expect(clean.closed).toEqual([clean.document]);

    const active = facility(true);
    await expect(validateStorePdf(new Uint8Array([1]), active.used)).rejects.toThrow(
      "This PDF contains unsupported active content.",
    );
    expect(active.closed).toEqual([active.document]);

    const broken = facility(new Error("bad page"));
    await expect(validateStorePdf(new Uint8Array([1]), broken.used)).rejects.toThrow("bad page");
    expect(broken.closed).toEqual([broken.document]);
  });
});
