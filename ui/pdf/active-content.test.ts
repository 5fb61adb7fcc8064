import { describe, expect, it } from "vitest";
import { hasActiveContent, type ActiveContentPage, type ActiveContentSource } from "./active-content";

/** A document as pdf.js describes it: nothing active unless a case adds it. */
function source(change: Partial<ActiveContentSource> = {}, pages: Partial<ActiveContentPage>[] = [{}, {}]) {
  const released: number[] = [];
  const looked: number[] = [];
  const doc: ActiveContentSource = {
    numPages: pages.length,
    isPureXfa: false,
    getJSActions: async () => null,
    getAttachments: async () => null,
    getFieldObjects: async () => null,
    getPage: async (number) => {
      looked.push(number);
      return {
        getJSActions: async () => ({}),
        getAnnotations: async () => [{ subtype: "Link", url: "https://example.org" }],
        cleanup: () => released.push(number),
        ...pages[number - 1],
      };
    },
    ...change,
  };
  return { doc, released, looked };
}

describe("active content of a PDF", () => {
  it("passes a document of pages, links and text only, looking at every page once", async () => {
    const { doc, released, looked } = source();
    expect(await hasActiveContent(doc)).toBe(false);
    expect(looked).toEqual([1, 2]);
    expect(released).toEqual([1, 2]);
  });

  it("refuses forms, attachments, scripts and annotations that act", async () => {
    const annotation = (a: Record<string, unknown>) => [{ getAnnotations: async () => [{ subtype: "Widget", ...a }] }];
    const cases: [string, Partial<ActiveContentSource>, Partial<ActiveContentPage>[]?][] = [
      ["a pure XFA form", { isPureXfa: true }],
      ["document scripts", { getJSActions: async () => ({ OpenAction: ["app.alert(1)"] }) }],
      ["an attachment", { getAttachments: async () => ({ "a.exe": { content: new Uint8Array(1) } }) }],
      ["a form field", { getFieldObjects: async () => ({ name: [{ type: "text" }] }) }],
      ["page scripts", {}, [{ getJSActions: async () => ({ PO: ["x()"] }) }]],
      ["a named action", {}, annotation({ action: "Print" })],
      ["a file annotation", {}, annotation({ file: { filename: "a.exe" } })],
      ["an attachment annotation", {}, annotation({ attachment: { filename: "a.exe" } })],
      ["a form reset", {}, annotation({ resetForm: { fields: [] } })],
      ["annotation scripts", {}, annotation({ actions: { Action: ["x()"] } })],
    ];
    for (const [what, change, pages] of cases) {
      const { doc, released, looked } = source(change, pages);
      expect(await hasActiveContent(doc), what).toBe(true);
      // Every page looked at is released, even the one that refused.
      expect(released, what).toEqual(looked);
    }
  });
});
