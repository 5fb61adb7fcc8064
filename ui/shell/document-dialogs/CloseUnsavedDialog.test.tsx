// @vitest-environment jsdom
import { cleanup, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { Os } from "../../base/services/types";
import { ask, footerButtons, reply } from "./testing";

const askAbout = (name: string, platform?: Os) => ask((overlays) => overlays.confirmCloseUnsaved(name), platform);

afterEach(cleanup);

describe("CloseUnsavedDialog", () => {
  it("names the chart whose save failed, with the focus on saving it elsewhere", () => {
    askAbout("Autumn");
    expect(
      screen.getByRole("alertdialog", { name: "Your latest changes to “Autumn” couldn't be saved." }),
    ).toBeTruthy();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Save somewhere else…" }));
  });

  it.each([
    ["Save somewhere else…", "saveElsewhere"],
    ["Close without saving", "close"],
    ["Cancel", "cancel"],
    ["Close", "cancel"],
    ["Escape", "cancel"],
  ])("%s answers %s and closes the dialog", async (how, expected) => {
    const { overlays, answer } = askAbout("Autumn");
    reply(how);
    await expect(answer).resolves.toBe(expected);
    expect(overlays.getSnapshot().dialogs).toEqual([]);
  });

  it.each([
    ["windows", { start: [], end: ["Save somewhere else…", "Close without saving", "Cancel"] }],
    ["macos", { start: ["Close without saving"], end: ["Cancel", "Save somewhere else…"] }],
  ] as const)("orders the buttons as %s programs do", (platform, order) => {
    askAbout("Autumn", platform);
    expect(footerButtons()).toEqual(order);
  });
});
