// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createTranslator } from "../text";
import { ProgressTrackBar, type ProgressTrackBarProps } from "./ProgressTrackBar";
import { PROGRESS_TEXT_EN } from "./text.en";

const t = createTranslator(PROGRESS_TEXT_EN);
afterEach(cleanup);

function bar(props: Partial<ProgressTrackBarProps> = {}) {
  const handlers = { onBack: vi.fn(), onNext: vi.fn(), onReset: vi.fn() };
  const view = render(
    <ProgressTrackBar
      translate={t}
      line={2}
      total={3}
      percent={33}
      complete={false}
      canMark
      unitLabel="Pages"
      {...handlers}
      {...props}
    />,
  );
  return { ...handlers, view };
}

describe("ProgressTrackBar", () => {
  it("reads out the position and runs its three actions", () => {
    const { onBack, onNext, onReset } = bar({ nextLabel: "Next page" });
    expect(screen.getByRole("progressbar", { name: "Pages" }).getAttribute("aria-valuetext")).toBe("2 of 3 · 33%");
    expect(screen.getByText("2 of 3 · 33%")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Back" }));
    fireEvent.click(screen.getByRole("button", { name: "Next page" }));
    fireEvent.click(screen.getByRole("button", { name: "Start over" }));
    expect([onBack, onNext, onReset].map((f) => f.mock.calls.length)).toEqual([1, 1, 1]);
  });

  it("says Done when complete, and keeps Back's name in the compact form", () => {
    const { view } = bar({ complete: true, percent: 100, compact: true });
    expect(screen.getByRole("button", { name: "Done" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Back" }).textContent).toBe("");
    expect(view.container.querySelector("[data-complete]")).not.toBeNull();
  });
});
