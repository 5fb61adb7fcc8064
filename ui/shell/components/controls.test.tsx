// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Disclosure } from "./Disclosure";
import { Field } from "./Field";
import { Icon } from "./Icon";
import { IconButton } from "./IconButton";
import { SegmentedControl } from "./SegmentedControl";
import { Switch } from "./Switch";

afterEach(cleanup);

function Crafts({ onChange, disabled = [] }: { onChange: (v: string) => void; disabled?: readonly string[] }) {
  const [value, setValue] = useState("knit");
  const options = [
    { value: "knit", label: "Knit" },
    { value: "crochet", label: "Crochet" },
    { value: "stitch", label: "Cross stitch" },
  ].map((o) => ({ ...o, disabled: disabled.includes(o.value) }));
  return (
    <SegmentedControl
      label="Craft"
      options={options}
      value={value}
      onChange={(v) => {
        setValue(v);
        onChange(v);
      }}
    />
  );
}

describe("SegmentedControl", () => {
  it("keeps one tab stop on the selected option; arrows select, focus and wrap", () => {
    const onChange = vi.fn();
    render(<Crafts onChange={onChange} />);
    const [knit, crochet, stitch] = screen.getAllByRole("radio");
    expect([knit, crochet, stitch].map((b) => b.tabIndex)).toEqual([0, -1, -1]);
    knit.focus();
    fireEvent.keyDown(knit, { key: "ArrowUp" });
    expect(onChange).toHaveBeenLastCalledWith("stitch");
    expect(document.activeElement).toBe(stitch);
    expect(stitch.getAttribute("aria-checked")).toBe("true");
    fireEvent.keyDown(stitch, { key: "ArrowRight" });
    expect(onChange).toHaveBeenLastCalledWith("knit");
    expect(document.activeElement).toBe(knit);
    fireEvent.click(crochet);
    expect(onChange).toHaveBeenLastCalledWith("crochet");
    expect(screen.getByRole("radiogroup", { name: "Craft" })).toBeTruthy();
  });

  it("shows a disabled option but never chooses it, by click or by arrows", () => {
    const onChange = vi.fn();
    render(<Crafts onChange={onChange} disabled={["crochet"]} />);
    const [knit, crochet] = screen.getAllByRole("radio");
    expect(crochet.getAttribute("aria-disabled")).toBe("true");
    fireEvent.click(crochet);
    expect(onChange).not.toHaveBeenCalled();
    fireEvent.keyDown(knit, { key: "ArrowRight" });
    expect(onChange).toHaveBeenLastCalledWith("stitch");
  });

  it("does nothing on arrows when every other option is disabled", () => {
    const onChange = vi.fn();
    render(<Crafts onChange={onChange} disabled={["crochet", "stitch"]} />);
    fireEvent.keyDown(screen.getAllByRole("radio")[0], { key: "ArrowLeft" });
    expect(onChange).not.toHaveBeenCalled();
  });
});

describe("Switch", () => {
  it("flips on click and ignores clicks while disabled", () => {
    const onChange = vi.fn();
    const { rerender } = render(<Switch label="Show grid" checked={false} onChange={onChange} />);
    fireEvent.click(screen.getByRole("switch", { name: "Show grid" }));
    expect(onChange).toHaveBeenCalledWith(true);
    rerender(<Switch label="Show grid" checked={false} onChange={onChange} disabled />);
    fireEvent.click(screen.getByRole("switch"));
    expect(onChange).toHaveBeenCalledTimes(1);
  });

  it("stays focusable while disabled only when something explains it", () => {
    const { rerender } = render(<Switch label="Sync" checked onChange={() => {}} disabled />);
    expect((screen.getByRole("switch") as HTMLButtonElement).disabled).toBe(true);
    rerender(
      <>
        <p id="why">Sign in first</p>
        <Switch label="Sync" checked onChange={() => {}} disabled describedBy="why" />
      </>,
    );
    const sw = screen.getByRole("switch") as HTMLButtonElement;
    expect(sw.disabled).toBe(false);
    expect(sw.getAttribute("aria-disabled")).toBe("true");
    expect(sw.getAttribute("aria-describedby")).toBe("why");
  });
});

describe("Disclosure", () => {
  it("announces its state and the body it controls, and reports each flip", () => {
    const onToggle = vi.fn();
    render(
      <Disclosure title="More options" onToggle={onToggle}>
        <p>Body</p>
      </Disclosure>,
    );
    const header = screen.getByRole("button", { name: "More options" });
    expect(header.getAttribute("aria-expanded")).toBe("false");
    expect(screen.queryByText("Body")).toBeNull();
    fireEvent.click(header);
    expect(header.getAttribute("aria-expanded")).toBe("true");
    expect(document.getElementById(header.getAttribute("aria-controls")!)!.textContent).toBe("Body");
    expect(onToggle).toHaveBeenCalledWith(true);
  });

  it("follows the caller's state when given", () => {
    const onToggle = vi.fn();
    render(<Disclosure title="Held" open={false} onToggle={onToggle} />);
    const header = screen.getByRole("button");
    fireEvent.click(header);
    expect(onToggle).toHaveBeenCalledWith(true);
    expect(header.getAttribute("aria-expanded")).toBe("false");
  });
});

describe("Field", () => {
  it("ties the label to the control and shows the error (as an alert) instead of the help", () => {
    const { rerender } = render(
      <Field label="Rows" help="Up to 2000">
        {({ id, describedBy }) => <input id={id} aria-describedby={describedBy} />}
      </Field>,
    );
    const input = screen.getByLabelText("Rows");
    expect(document.getElementById(input.getAttribute("aria-describedby")!)!.textContent).toBe("Up to 2000");
    rerender(
      <Field label="Rows" help="Up to 2000" error="Too many rows">
        {({ id, describedBy }) => <input id={id} aria-describedby={describedBy} />}
      </Field>,
    );
    expect(screen.getByRole("alert").textContent).toBe("Too many rows");
    expect(screen.queryByText("Up to 2000")).toBeNull();
  });
});

describe("icons", () => {
  it("draws nothing for an unknown name and names icon buttons without the mnemonic marker", () => {
    const { container } = render(<Icon name="no-such-icon" />);
    expect(container.innerHTML).toBe("");
    render(<IconButton icon="x" label="&Close" ariaShortcut="Escape" pressed={false} />);
    const button = screen.getByRole("button", { name: "Close" });
    expect(button.getAttribute("aria-keyshortcuts")).toBe("Escape");
    expect(button.getAttribute("aria-pressed")).toBe("false");
    expect(button.querySelector("svg")!.getAttribute("aria-hidden")).toBe("true");
  });
});
