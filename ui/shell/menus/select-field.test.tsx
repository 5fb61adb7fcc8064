// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { press } from "../keys/testing";
import { placeList, SelectField } from "./SelectField";

afterEach(cleanup);

const OPTIONS = [
  { value: "knit", label: "Knitting" },
  { value: "crochet", label: "Crochet", description: "Single crochet rows" },
  { value: "c2c", label: "Corner to corner" },
];

function Field({
  onChange = () => undefined,
  inDialog = false,
}: {
  onChange?: (value: string) => void;
  inDialog?: boolean;
}) {
  const [value, setValue] = useState<string | null>("crochet");
  const field = (
    <SelectField
      label="Craft"
      options={OPTIONS}
      value={value}
      onChange={(next) => {
        setValue(next);
        onChange(next);
      }}
    />
  );
  return inDialog ? <div role="dialog">{field}</div> : field;
}

describe("select field", () => {
  it("opens on the chosen option, moves without wrapping, chooses with Enter and gives the focus back", () => {
    const onChange = vi.fn();
    render(<Field onChange={onChange} />);
    const button = screen.getByRole("button", { name: "Craft: Crochet" });
    button.focus();
    act(() => void press({ key: "ArrowDown" }));
    const list = screen.getByRole("listbox");
    expect(document.activeElement).toBe(list);
    expect(screen.getByRole("option", { selected: true }).textContent).toContain("Crochet");
    const activeLabel = () => document.getElementById(list.getAttribute("aria-activedescendant")!)?.textContent;
    expect(activeLabel()).toContain("Crochet");
    act(() => void press({ key: "ArrowDown" }));
    act(() => void press({ key: "ArrowDown" }));
    expect(activeLabel()).toBe("Corner to corner");
    act(() => void press({ key: "k" }));
    expect(activeLabel()).toBe("Knitting");
    act(() => void press({ key: "Enter" }));
    expect(onChange).toHaveBeenCalledWith("knit");
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Craft: Knitting" }));
  });

  it("Escape closes without choosing and does not reach the dialog around it", () => {
    const dialogKeys = vi.fn();
    render(
      <div onKeyDown={dialogKeys}>
        <Field inDialog />
      </div>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Craft: Crochet" }));
    expect(screen.getByRole("listbox").closest("[role=dialog]")).not.toBeNull();
    act(() => void press({ key: "Escape" }));
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(dialogKeys).not.toHaveBeenCalled();
  });

  it.each([
    [
      "below the button when it fits",
      { left: 10, top: 100, bottom: 130, width: 120 },
      { left: 10, top: 134, width: 180 },
    ],
    ["above near the bottom", { left: 10, top: 500, bottom: 530, width: 240 }, { left: 10, top: 296, width: 240 }],
    ["kept inside on the right", { left: 700, top: 100, bottom: 130, width: 120 }, { left: 616, top: 134, width: 180 }],
  ])("the list opens %s", (_case, box, expected) => {
    expect(placeList(box, 200, { w: 800, h: 600 })).toEqual(expected);
  });
});
