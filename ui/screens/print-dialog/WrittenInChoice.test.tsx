// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { openingLanguage, WrittenInChoice } from "./WrittenInChoice";

afterEach(cleanup);

const t = (key: string, values?: Readonly<Record<string, string | number>>) =>
  values ? `${key} ${JSON.stringify(values)}` : key;
const chartWith = (record?: unknown) => ({
  extensions: record === undefined ? {} : { "marrowlace.instructions": record },
});

describe("the document language the dialog opens with", () => {
  it.each([
    ["no record", undefined, null],
    ["English", { lang: "en" }, null],
    ["an unknown language", { lang: "xx" }, null],
    ["German", { lang: "de" }, { lang: "de" }],
    ["Spanish for Latin America", { lang: "es", region: "419" }, { lang: "es", region: "419" }],
  ])("%s opens in English; a language without print texts is named as unavailable", (_case, record, unavailable) => {
    expect(openingLanguage(chartWith(record))).toEqual({ value: { lang: "en" }, unavailable });
  });
});

describe("the Written in choice", () => {
  it("offers English and lists the other six disabled, saying why", () => {
    const onChange = vi.fn();
    render(
      <WrittenInChoice value={{ lang: "en" }} unavailable={{ lang: "es", region: "419" }} onChange={onChange} t={t} />,
    );
    const select = screen.getByLabelText("print.writtenIn") as HTMLSelectElement;
    const options = [...select.options].map((o) => [o.value, o.textContent, o.disabled]);
    expect(options).toEqual([
      ["en", "English", false],
      ["es", 'print.writtenIn.preview {"name":"Español"}', true],
      ["de", 'print.writtenIn.preview {"name":"Deutsch"}', true],
      ["fr", 'print.writtenIn.preview {"name":"Français"}', true],
      ["nl", 'print.writtenIn.preview {"name":"Nederlands"}', true],
      ["pt", 'print.writtenIn.preview {"name":"Português"}', true],
      ["it", 'print.writtenIn.preview {"name":"Italiano"}', true],
    ]);
    const note = document.getElementById(select.getAttribute("aria-describedby") ?? "");
    expect(note?.textContent).toBe(
      'print.writtenIn.chartLanguage {"name":"Español (Latinoamérica)"} print.writtenIn.missing',
    );

    // A disabled language picked anyway (keyboard, assistive tools) changes nothing: it would print English under its name.
    fireEvent.change(select, { target: { value: "de" } });
    expect(onChange).not.toHaveBeenCalled();
    fireEvent.change(select, { target: { value: "en" } });
    expect(onChange).toHaveBeenCalledWith({ lang: "en" });
  });
});
