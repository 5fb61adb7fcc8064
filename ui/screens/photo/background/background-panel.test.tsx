// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { testCore } from "../../../shell/tabs/testing/core";
import { CropStep } from "../crop/CropStep";
import { initialSettings, type PhotoSettings } from "../settings/state";
import type { SubjectStatus } from "./subject-mask";
import { TOUCH_UP_VIEW } from "./touch-up";
import { backgroundFillOf } from "../settings/background-fill";
import { PHOTO_SCREEN_TEXT_EN } from "../text.en";
import { backgroundOf, NO_BACKGROUND } from "./testing";

// jsdom draws nothing; the view's own drawing is left out.
beforeEach(() => vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null));
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const c2c = { kindId: "c2c", weight: 4 };
const PICTURE = { width: 40, height: 20, turned: { width: 40, height: 20 } };

describe("removing the background", () => {
  const on = { ...initialSettings(c2c), removeBackground: true };
  const cases: [
    string,
    PhotoSettings,
    { readonly seeThrough: boolean; readonly status: SubjectStatus },
    boolean,
    readonly string[],
  ][] = [
    [
      "off by default, finding the subject",
      initialSettings(c2c),
      { seeThrough: false, status: "off" },
      false,
      ["Finds the subject of your photo and leaves out everything around it."],
    ],
    [
      "on, finding the subject",
      on,
      { seeThrough: false, status: "working" },
      true,
      ["Finds the subject", "Runs on your computer. Your photo isn't sent anywhere."],
    ],
    [
      "on, no clear subject",
      on,
      { seeThrough: false, status: "none" },
      true,
      ["Couldn't find one clear subject in this photo"],
    ],
    [
      "on, gone over to colour after subject finding failed",
      { ...on, backgroundMethod: "color", subjectFallback: true },
      { seeThrough: false, status: "off" },
      true,
      [
        "Leaves out the color around the edges of your photo.",
        "Couldn't run subject finding on this computer, so the background is removed by color instead.",
      ],
    ],
    [
      "a see-through picture: disabled and off",
      on,
      { seeThrough: true, status: "off" },
      false,
      ["Your picture already has a see-through background, so there's nothing to remove."],
    ],
  ];
  it.each(cases)("%s", (_, settings, background, checked, texts) => {
    const { wrap } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN] });
    const { container } = render(
      wrap(
        <CropStep
          settings={settings}
          onSettings={() => {}}
          big={false}
          picture={PICTURE}
          background={backgroundOf(background.seeThrough, background.status)}
        />,
      ),
    );
    const toggle = screen.getByRole("switch", { name: "Remove the background" });
    expect(toggle.getAttribute("aria-checked")).toBe(String(checked));
    expect(toggle).toHaveProperty("disabled", background.seeThrough);
    for (const text of texts) expect(container.textContent).toContain(text);
    if (!settings.subjectFallback) expect(container.textContent).not.toContain("removed by color instead");
  });

  /** The step over settings that its changes update; answers them and a render of the step as they stand. */
  function liveStep(start: PhotoSettings, background = NO_BACKGROUND) {
    const { wrap } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN] });
    const live = { settings: start };
    const step = () =>
      wrap(
        <CropStep
          settings={live.settings}
          onSettings={(change) => (live.settings = change(live.settings))}
          big={false}
          picture={PICTURE}
          background={background}
        />,
      );
    return { live, step };
  }

  it("turns removal on through the settings", () => {
    const { live, step } = liveStep(initialSettings(c2c));
    render(step());
    fireEvent.click(screen.getByRole("switch", { name: "Remove the background" }));
    expect(live.settings.removeBackground).toBe(true);
  });

  it("after subject finding failed, offers How similar, and choosing the subject again hides the note", () => {
    const { live, step } = liveStep({
      ...initialSettings(c2c),
      removeBackground: true,
      backgroundMethod: "color",
      subjectFallback: true,
    });
    const { container, rerender } = render(step());
    fireEvent.click(screen.getByText("More options"));
    expect(screen.getByRole("slider", { name: "How similar" }).getAttribute("aria-valuenow")).toBe("10");
    fireEvent.click(screen.getByRole("radio", { name: "Finding the subject" }));
    expect(live.settings).toMatchObject({ backgroundMethod: "subject", subjectFallback: false });
    rerender(step());
    expect(container.textContent).not.toContain("removed by color instead");
    expect(screen.queryByRole("slider", { name: "How similar" })).toBeNull();
  });

  it("offers touch-up and removal by colour when no clear subject was found", () => {
    const onTouchUp = vi.fn();
    const { live, step } = liveStep(on, backgroundOf(false, "none", {}, onTouchUp));
    render(step());
    fireEvent.click(screen.getByRole("button", { name: "Touch up" }));
    expect(onTouchUp.mock.calls[0][0](TOUCH_UP_VIEW)).toMatchObject({ open: true });
    fireEvent.click(screen.getByRole("button", { name: "Remove by color" }));
    expect(live.settings.backgroundMethod).toBe("color");
  });

  it("turns the background into a colour: the chips, the photo's own colour and the notes", () => {
    const found = backgroundOf(false, "ready", { photoBackground: { r: 10, g: 90, b: 30 } });
    const { live, step } = liveStep(on, found);
    const { container, rerender } = render(step());
    // Crochet marks the empty background as no stitch.
    expect(container.textContent).toContain("marked as no stitch");
    fireEvent.click(screen.getByRole("radio", { name: "A color" }));
    rerender(step());
    expect(container.textContent).toContain("Cream is added on top of your colors.");
    fireEvent.click(screen.getByRole("button", { name: "From the photo" }));
    rerender(step());
    expect(live.settings).toMatchObject({ backgroundBecomes: "color", fillId: "photo" });
    expect(container.textContent).toContain("The photo's background color is added on top of your colors.");
    // A touch-up button while the subject is found and touch-up is closed.
    expect(screen.getByRole("button", { name: "Touch up" })).toBeTruthy();

    const cross = liveStep({ ...on, project: { kindId: "crossStitch", weight: 4 } }, found);
    cleanup();
    const other = render(cross.step());
    expect(other.container.textContent).toContain("The background is left empty: nothing is stitched there.");
  });
});

describe("the background's fill colour", () => {
  const choice = (fillId: string, customFill = "#102030") => ({
    backgroundBecomes: "color" as const,
    fillId,
    customFill,
  });
  const photo = { r: 1, g: 2, b: 3 };
  it.each([
    ["nothing for Nothing", { ...choice("white"), backgroundBecomes: "nothing" as const }, photo, null],
    ["a named colour", choice("charcoal"), photo, { r: 66, g: 64, b: 62 }],
    ["the photo's own colour", choice("photo"), photo, photo],
    ["cream when the photo's colour is gone", choice("photo"), null, { r: 241, g: 233, b: 214 }],
    ["the custom colour", choice("custom"), null, { r: 16, g: 32, b: 48 }],
    ["cream for an unknown id", choice("teal"), null, { r: 241, g: 233, b: 214 }],
  ])("%s", (_, settings, photoBackground, fill) => {
    expect(backgroundFillOf(settings, photoBackground)).toEqual(fill);
  });
});
