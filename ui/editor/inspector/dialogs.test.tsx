// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { stubMeasuring } from "../testing/jsdom";
import { mountEditor } from "../testing/inspector-mount";

beforeAll(stubMeasuring);

afterEach(cleanup);

const field = (name: string) => screen.getByRole("textbox", { name }) as HTMLInputElement;
const addButton = () => screen.getByRole("button", { name: "Add" }) as HTMLButtonElement;
const type = (name: string, value: string) => fireEvent.change(field(name), { target: { value } });

describe("the add-rows-and-columns dialog", () => {
  it("starts at 0 with the first field focused, refuses a part of a row with the limit, adds what was typed as one step", async () => {
    const { doc, commands } = mountEditor({ cols: 20, rows: 10 });
    await act(() => commands.execute("chart.addRowsColumns"));
    expect([field("Top (blocks)").value, document.activeElement]).toEqual(["0", field("Top (blocks)")]);
    expect([addButton().disabled, screen.queryByRole("alert")]).toEqual([true, null]);
    type("Top (blocks)", "1.5");
    expect([
      addButton().disabled,
      screen.getByRole("alert").textContent,
      screen.getByText(/^New size/).textContent,
    ]).toEqual([true, "The chart can be at most 2,000 × 2,000 blocks.", "New size: 20 × 10 blocks"]);
    type("Top (blocks)", "2");
    type("Right (blocks)", "3");
    expect([addButton().disabled, screen.getByText(/^New size/).textContent, screen.queryByRole("alert")]).toEqual([
      false,
      "New size: 23 × 12 blocks",
      null,
    ]);
    fireEvent.click(addButton());
    expect([
      doc.pattern.grid.cols,
      doc.pattern.grid.rows,
      doc.history.entries.length,
      screen.queryByRole("dialog"),
    ]).toEqual([23, 12, 1, null]);
  });

  it("shows the limit when one more column does not fit a 2,000-column chart", async () => {
    const { commands } = mountEditor({ cols: 2000, rows: 2 });
    await act(() => commands.execute("chart.addRowsColumns"));
    type("Left (blocks)", "1");
    expect([addButton().disabled, screen.getByRole("alert").textContent]).toEqual([
      true,
      "The chart can be at most 2,000 × 2,000 blocks.",
    ]);
  });

  it("cancels with Escape and keeps Tab inside the dialog", async () => {
    const { doc, commands } = mountEditor();
    await act(() => commands.execute("chart.addRowsColumns"));
    type("Bottom (blocks)", "4");
    const cancel = screen.getByRole("button", { name: "Cancel" });
    cancel.focus();
    fireEvent.keyDown(cancel, { key: "Tab" });
    expect(document.activeElement).toBe(addButton());
    fireEvent.keyDown(addButton(), { key: "Tab" });
    expect(document.activeElement).toBe(field("Top (blocks)"));
    fireEvent.keyDown(field("Top (blocks)"), { key: "Tab", shiftKey: true });
    expect(document.activeElement).toBe(addButton());
    fireEvent.keyDown(addButton(), { key: "Escape" });
    expect([screen.queryByRole("dialog"), doc.pattern.grid.rows, doc.history.entries.length]).toEqual([null, 10, 0]);
  });
});

describe("the insert dialog", () => {
  it("keeps Tab inside and inserts the count typed", async () => {
    const { doc, commands } = mountEditor({ cols: 4, rows: 4 });
    await act(() => commands.execute("chart.insertRowAbove", { col: 0, row: 1 }));
    const count = screen.getByRole("textbox", { name: "Number of rows" });
    const insert = screen.getByRole("button", { name: "Insert" });
    insert.focus();
    fireEvent.keyDown(insert, { key: "Tab" });
    expect(document.activeElement).toBe(count);
    fireEvent.change(count, { target: { value: "3" } });
    fireEvent.keyDown(count, { key: "Enter" });
    expect([doc.pattern.grid.rows, doc.history.entries.at(-1)?.label]).toEqual([7, "Inserted 3 rows"]);
  });
});

describe("help links", () => {
  it("open their article through the application, and are left out where it cannot open links", () => {
    const opened: string[] = [];
    mountEditor({ props: { openHelpArticle: (article) => opened.push(article) } });
    fireEvent.click(screen.getByRole("button", { name: /^Notes/ }));
    fireEvent.click(screen.getByRole("button", { name: "Chart notes (online help)" }));
    expect(opened).toEqual(["chart-notes"]);
    cleanup();
    mountEditor();
    fireEvent.click(screen.getByRole("button", { name: /^Notes/ }));
    expect(screen.queryByRole("button", { name: "Chart notes (online help)" })).toBeNull();
  });
});
