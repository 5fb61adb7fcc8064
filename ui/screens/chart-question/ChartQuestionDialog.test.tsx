// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { SHELL_TABLE_EN } from "../../shell/boot";
import { DialogHost, OverlayStore } from "../../shell/overlays";
import { createTranslator } from "../../shell/text";
import { ChartQuestionDialog } from "./ChartQuestionDialog";

const t = createTranslator(SHELL_TABLE_EN);

/** Asks the overlay store about `fileName` with the question drawn by its dialog host. */
function ask(fileName: string) {
  const overlays = new OverlayStore();
  render(
    <DialogHost
      store={overlays}
      dialogs={{ chartPhotoQuestion: (r) => <ChartQuestionDialog fileName={r.fileName} resolve={r.resolve} t={t} /> }}
    />,
  );
  let answer!: Promise<string>;
  act(() => {
    answer = overlays.askChartOrPicture(fileName);
  });
  return { overlays, answer, dialog: screen.getByRole("dialog", { name: "What’s in this picture?" }) };
}

const tiles = (dialog: HTMLElement) =>
  within(dialog)
    .getAllByRole("radio")
    .map((r) => `${r.textContent}${r.getAttribute("aria-checked") === "true" ? " (chosen)" : ""}`);

afterEach(cleanup);

describe("the chart-or-picture question", () => {
  it("names the picture and offers the chart, chosen and tagged, beside the picture, above the two notes", () => {
    const { dialog } = ask("page.jpg");
    expect(
      dialog.getAttribute("aria-describedby") &&
        document.getElementById(dialog.getAttribute("aria-describedby")!)?.textContent,
    ).toBe("page.jpg");
    expect(tiles(dialog)).toEqual([
      "A printed chartLooks like a chartBring it in square by square, with its own key and colors. (chosen)",
      "A pictureMake a new chart from it, the way you would from any photo.",
    ]);
    expect(document.activeElement).toBe(within(dialog).getAllByRole("radio")[0]);
    expect(within(dialog).getByText("Only import charts you own or have permission to use.")).toBeTruthy();
    expect(within(dialog).getByText("Runs on your computer. Your photo isn’t sent anywhere.")).toBeTruthy();
  });

  it("moves the choice, and the tag with it, by a click or the arrow keys", () => {
    const { dialog } = ask("page.jpg");
    fireEvent.click(within(dialog).getByRole("radio", { name: /A picture/ }));
    expect(tiles(dialog)).toEqual([
      "A printed chartBring it in square by square, with its own key and colors.",
      "A pictureMake a new chart from it, the way you would from any photo. (chosen)",
    ]);
    fireEvent.keyDown(document.activeElement!, { key: "ArrowDown" });
    expect(tiles(dialog)[0]).toMatch(/Looks like a chart.*\(chosen\)$/);
    expect(document.activeElement).toBe(within(dialog).getAllByRole("radio")[0]);
  });

  it.each([
    [[], "Continue", "chart"],
    [["A picture"], "Continue", "picture"],
    [["A picture", "A printed chart"], "Continue", "chart"],
    [["A picture"], "Close", "cancel"],
    [[], "Escape", "cancel"],
  ])("after choosing %j, %s answers %s and closes the question", async (choices, how, expected) => {
    const { overlays, answer, dialog } = ask("page.jpg");
    for (const choice of choices) fireEvent.click(within(dialog).getByRole("radio", { name: new RegExp(choice) }));
    if (how === "Escape") fireEvent.keyDown(dialog, { key: "Escape" });
    else fireEvent.click(within(dialog).getByRole("button", { name: how }));
    await expect(answer).resolves.toBe(expected);
    expect(overlays.getSnapshot().dialogs).toEqual([]);
  });
});
