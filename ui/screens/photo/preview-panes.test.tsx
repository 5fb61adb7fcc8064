// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { SHELL_TABLE_EN } from "../../shell/boot";
import { testCore } from "../../shell/tabs/testing/core";
import { PreviewPanes } from "./PreviewPanes";
import type { PhotoStep } from "./state";

/** The previews area's width as the layout gives it, and the observers told when it changes. */
let areaWidth = 0;
const observers: (() => void)[] = [];

beforeEach(() => {
  vi.stubGlobal(
    "ResizeObserver",
    class {
      constructor(private readonly changed: () => void) {}
      observe() {
        observers.push(this.changed);
      }
      disconnect() {}
    },
  );
  vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockImplementation(() => areaWidth);
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  observers.length = 0;
});

function renderPanes(step: PhotoStep, width: number) {
  areaWidth = width;
  const { wrap } = testCore({ texts: [SHELL_TABLE_EN] });
  const panes = (s: PhotoStep) => wrap(<PreviewPanes step={s} photo={<p>the picture</p>} chart={<p>the chart</p>} />);
  const view = render(panes(step));
  const shown = () =>
    [...document.querySelectorAll<HTMLElement>("[data-pane]")].filter((p) => !p.hidden).map((p) => p.dataset.pane);
  return {
    shown,
    step: (s: PhotoStep) => view.rerender(panes(s)),
    mode: () => document.querySelector<HTMLElement>("[data-mode]")?.dataset.mode,
  };
}

it("stands both panes together in a wide area, without the switch", () => {
  const { shown, mode } = renderPanes("crop", 900);
  expect(mode()).toBe("both");
  expect(shown()).toEqual(["photo", "chart"]);
  expect(screen.queryByRole("radiogroup", { name: "Show" })).toBeNull();
});

it("shows one pane in a narrow area: the step's own, or the one chosen with Show", () => {
  const { shown, step, mode } = renderPanes("crop", 500);
  expect(mode()).toBe("switch");
  expect(shown()).toEqual(["photo"]);
  fireEvent.click(screen.getByRole("radio", { name: "Chart preview" }));
  expect(shown()).toEqual(["chart"]);
  step("size");
  expect(shown()).toEqual(["chart"]);
  step("crop");
  expect(shown()).toEqual(["photo"]);
});

it("measures again as the area resizes", () => {
  const { mode } = renderPanes("size", 900);
  areaWidth = 599;
  act(() => observers.forEach((changed) => changed()));
  expect(mode()).toBe("switch");
  areaWidth = 600;
  act(() => observers.forEach((changed) => changed()));
  expect(mode()).toBe("both");
});
