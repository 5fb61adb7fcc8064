// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { moveFocusToRegion } from "./regions";

// jsdom lays nothing out: elements count as rendered unless inside [hidden].
beforeEach(() => {
  vi.spyOn(Element.prototype, "getClientRects").mockImplementation(function (this: Element) {
    return (this.closest("[hidden]") ? [] : [new DOMRect(0, 0, 10, 10)]) as unknown as DOMRectList;
  });
  document.body.innerHTML = `
    <button id="outside">outside</button>
    <nav data-region="tabs"><button id="tab1">Owl</button></nav>
    <section data-region="bench" hidden><button id="hiddenButton">x</button></section>
    <main data-region="workspace"><div id="canvas" tabindex="-1"></div><input id="field"></main>
    <footer data-region="status" id="status"><span>Zoom 100%</span></footer>`;
});
afterEach(() => vi.restoreAllMocks());

const focusedId = () => (document.activeElement as HTMLElement).id;

describe("F6 regions", () => {
  it("from outside every region goes forward to the first and back to the one at count − 2", () => {
    document.getElementById("outside")!.focus();
    moveFocusToRegion(1);
    expect(focusedId()).toBe("tab1");
    document.getElementById("outside")!.focus();
    moveFocusToRegion(-1);
    expect(focusedId()).toBe("field");
  });

  it("cycles through the rendered regions, focusing a bare region itself", () => {
    document.getElementById("tab1")!.focus();
    moveFocusToRegion(1);
    expect(focusedId()).toBe("field");
    moveFocusToRegion(1);
    expect(focusedId()).toBe("status");
    expect(document.getElementById("status")!.getAttribute("tabindex")).toBe("-1");
    moveFocusToRegion(1);
    expect(focusedId()).toBe("tab1");
  });
});
