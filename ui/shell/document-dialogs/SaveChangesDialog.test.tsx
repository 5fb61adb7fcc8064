// @vitest-environment jsdom
import { cleanup, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { UnsavedItem } from "../overlays";
import type { Os } from "../../base/services/types";
import { ask, footerButtons, reply } from "./testing";

const chart = (name: string, extra: Partial<UnsavedItem> = {}): UnsavedItem => ({
  id: name,
  name,
  isNew: false,
  ...extra,
});
const askAbout = (items: readonly UnsavedItem[], platform?: Os) =>
  ask((overlays) => overlays.confirmSaveChanges(items), platform);

afterEach(cleanup);

describe("SaveChangesDialog", () => {
  const seven = ["Autumn", "Harbour", "Cardigan", "Moss", "Tide", "Fern", "Ember"].map((name, at) =>
    chart(name, { isNew: at === 1, pieces: name === "Cardigan" ? 3 : undefined }),
  );
  it.each([
    [
      "a changed chart",
      [chart("Autumn")],
      "Save changes to “Autumn”?",
      "If you don't save, the changes you made since you last saved will be lost.",
      [],
      "Save",
    ],
    [
      "a chart never saved",
      [chart("Chart 1", { isNew: true })],
      "Save “Chart 1”?",
      "It hasn't been saved yet. If you don't save, it will be gone.",
      [],
      "Save",
    ],
    [
      "a garment",
      [chart("Cardigan", { pieces: 3 })],
      "Save changes to “Cardigan”?",
      "It's one file with 3 pieces in it. If you don't save, the changes you made since you last saved will be lost.",
      [],
      "Save",
    ],
    [
      "two charts",
      [chart("Autumn"), chart("Harbour", { isNew: true })],
      "Save 2 charts?",
      "These charts have work that hasn't been saved. If you don't save, it will be lost.",
      ["Autumn — Changes not saved", "Harbour — Not saved yet"],
      "Save all",
    ],
    [
      "seven charts",
      seven,
      "Save 7 charts?",
      "These charts have work that hasn't been saved. If you don't save, it will be lost.",
      [
        "Autumn — Changes not saved",
        "Harbour — Not saved yet",
        "3 pieces · Cardigan — Changes not saved",
        "Moss — Changes not saved",
        "Tide — Changes not saved",
        "and 2 more charts",
      ],
      "Save all",
    ],
  ])("asks about %s", (_case, items, title, body, lines, save) => {
    askAbout(items);
    const dialog = screen.getByRole("alertdialog", { name: title });
    expect(dialog.getAttribute("aria-describedby")).toBe(screen.getByText(body).id);
    expect([...dialog.querySelectorAll("li, .vq-leaving__more")].map((line) => line.textContent)).toEqual(lines);
    expect(document.activeElement).toBe(screen.getByRole("button", { name: save }));
  });

  it.each([
    ["Save all", "save"],
    ["Don't save", "discard"],
    ["Cancel", "cancel"],
    ["Close", "cancel"],
    ["Escape", "cancel"],
  ])("%s answers %s and closes the dialog", async (how, expected) => {
    const { overlays, answer } = askAbout([chart("Autumn"), chart("Harbour")]);
    reply(how);
    await expect(answer).resolves.toBe(expected);
    expect(overlays.getSnapshot().dialogs).toEqual([]);
    expect(screen.queryByRole("alertdialog")).toBeNull();
  });

  it.each([
    ["windows", { start: [], end: ["Save all", "Don't save", "Cancel"] }],
    ["macos", { start: ["Don't save"], end: ["Cancel", "Save all"] }],
    ["linux", { start: ["Don't save"], end: ["Cancel", "Save all"] }],
  ] as const)("orders the buttons as %s programs do", (platform, order) => {
    askAbout([chart("Autumn"), chart("Harbour")], platform);
    expect(footerButtons()).toEqual(order);
  });
});
