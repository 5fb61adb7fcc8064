// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { tryFocusCanvas } from "./focus-keeper";

afterEach(() => {
  document.body.innerHTML = "";
});

const VIEW = '<section id="view-t1"><canvas tabindex="0"></canvas></section>';

describe("a canvas focus request", () => {
  it.each([
    ["nothing blocks", VIEW, "done"],
    ["a modal dialog is open", `${VIEW}<div role="dialog" aria-modal="true"></div>`, "wait"],
    ["a popup menu is open", `${VIEW}<div data-vq-menu=""></div>`, "wait"],
    ["only the menu bar is marked as a menu", `${VIEW}<div role="menubar" data-vq-menu=""></div>`, "done"],
    ["the modal dialog is hidden", `${VIEW}<div hidden><div aria-modal="true"></div></div>`, "done"],
    [
      "the modal dialog is not displayed",
      `${VIEW}<div style="display: none"><div aria-modal="true"></div></div>`,
      "done",
    ],
    ["the modal dialog is inert", `${VIEW}<div inert><div aria-modal="true"></div></div>`, "done"],
    ["the view is hidden", '<section id="view-t1" hidden><canvas tabindex="0"></canvas></section>', "wait"],
    ["the view has no focusable canvas yet", '<section id="view-t1"><canvas></canvas></section>', "wait"],
  ])("when %s: %s", (_name, html, answer) => {
    document.body.innerHTML = html;
    expect(tryFocusCanvas(document, "t1")).toBe(answer);
    expect(document.activeElement?.tagName === "CANVAS").toBe(answer === "done");
  });
});
