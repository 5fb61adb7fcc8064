// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Slider, sliderFraction } from "./Slider";

afterEach(cleanup);

function Held({
  min,
  max,
  start,
  onChange,
}: {
  min: number;
  max: number;
  start: number;
  onChange: (v: number) => void;
}) {
  const [value, setValue] = useState(start);
  return (
    <Slider
      label="Size"
      min={min}
      max={max}
      value={value}
      field
      unit="%"
      onChange={(v) => {
        setValue(v);
        onChange(v);
      }}
    />
  );
}

describe("Slider", () => {
  it.each([
    ["ArrowRight", false, 51],
    ["ArrowUp", true, 60],
    ["ArrowLeft", true, 40],
    ["PageDown", false, 40],
    ["PageUp", false, 60],
    ["Home", false, 0],
    ["End", false, 100],
  ])("%s (Shift %s) from 50 gives %i", (key, shiftKey, expected) => {
    const onChange = vi.fn();
    render(<Held min={0} max={100} start={50} onChange={onChange} />);
    fireEvent.keyDown(screen.getByRole("slider"), { key, shiftKey });
    expect(onChange).toHaveBeenCalledWith(expected);
  });

  it("clamps at the ends and calls onChange only for a new value", () => {
    const onChange = vi.fn();
    render(<Held min={0} max={100} start={95} onChange={onChange} />);
    const handle = screen.getByRole("slider");
    fireEvent.keyDown(handle, { key: "ArrowUp", shiftKey: true });
    fireEvent.keyDown(handle, { key: "End" });
    expect(onChange.mock.calls).toEqual([[100]]);
  });

  it("a range of 0 stands at the start and Home and End both give 0", () => {
    expect(sliderFraction(0, 0, 0)).toBe(0);
    const onChange = vi.fn();
    render(<Held min={0} max={0} start={0} onChange={onChange} />);
    const handle = screen.getByRole("slider");
    fireEvent.keyDown(handle, { key: "Home" });
    fireEvent.keyDown(handle, { key: "End" });
    expect(onChange).not.toHaveBeenCalled();
    expect(handle.style.insetInlineStart).toBe("0%");
  });

  it.each(["7.5", "-1", "x", "101", ""])("the field puts the value back after %j", (typed) => {
    const onChange = vi.fn();
    render(<Held min={0} max={100} start={30} onChange={onChange} />);
    const field = screen.getByRole("textbox", { name: "Size" }) as HTMLInputElement;
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.blur(field);
    expect(onChange).not.toHaveBeenCalled();
    expect(field.value).toBe("30");
  });

  it("the field commits a whole number in range on Enter, and follows the value", () => {
    const onChange = vi.fn();
    render(<Held min={0} max={100} start={30} onChange={onChange} />);
    const field = screen.getByRole("textbox", { name: "Size" }) as HTMLInputElement;
    fireEvent.change(field, { target: { value: "40" } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(onChange).toHaveBeenCalledWith(40);
    fireEvent.keyDown(screen.getByRole("slider"), { key: "ArrowRight" });
    expect(field.value).toBe("41");
  });

  it("a disabled slider leaves the Tab order and ignores keys", () => {
    const onChange = vi.fn();
    render(<Slider label="Off" min={0} max={10} value={3} onChange={onChange} disabled />);
    const handle = screen.getByRole("slider");
    expect(handle.tabIndex).toBe(-1);
    fireEvent.keyDown(handle, { key: "End" });
    expect(onChange).not.toHaveBeenCalled();
  });
});
