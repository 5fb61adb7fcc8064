import { useRef, type KeyboardEvent } from "react";
import type { FilesGroup } from "../../base/services/types";
import { guessBuyerColumns, MAX_ORDERS_FILE_BYTES, readOrdersFile, type BuyerCopiesConfig } from "../../seller";
import { Button, IconButton, SegmentedControl } from "../../shell/components";
import type { Translate } from "../../shell/text";
import { duplicateTypedRows, entryList, type EntryMode, type EntryState, type TypedRow } from "./entry";

export interface BuyerEntryProps {
  readonly state: EntryState;
  readonly onState: (change: (state: EntryState) => EntryState) => void;
  readonly files: Pick<FilesGroup, "pickFile" | "read" | "stat">;
  readonly config: BuyerCopiesConfig;
  /** The notes under a typed name: printed with plain letters, or shortened. */
  readonly nameNote: (name: string) => string | null;
  readonly disabled: boolean;
  readonly t: Translate;
}

const MODES: readonly EntryMode[] = ["type", "paste", "file"];
let nextKey = 1;
export const emptyRow = (): TypedRow => ({ key: nextKey++, name: "", order: "" });

/** The line numbers of the first five unreadable lines or rows, with the note counting all. */
function badNote(unreadable: readonly number[], t: Translate): string | null {
  if (unreadable.length === 0) return null;
  return t("buyers.paste.bad", { count: unreadable.length, lines: unreadable.slice(0, 5).join(", ") });
}

/** How the dialog takes buyers: typed rows, a pasted list or a shop's orders file. */
export function BuyerEntry({ state, onState, files, config, nameNote, disabled, t }: BuyerEntryProps) {
  const focusNext = useRef(false);
  const list = entryList(state);
  const setTyped = (typed: readonly TypedRow[]) => onState((s) => ({ ...s, typed }));
  const addRow = () => {
    focusNext.current = true;
    setTyped([...state.typed, emptyRow()]);
  };
  const duplicates = duplicateTypedRows(state.typed);

  const chooseFile = async () => {
    const picked = await files.pickFile({
      title: t("buyers.file.pickTitle"),
      filterName: t("buyers.file.filter"),
      extensions: ["csv", "txt", "tsv"],
      allFilesName: t("buyers.file.all"),
    });
    if (!picked) return;
    let rows: string[][] | null = null;
    try {
      // A file above the cap is refused before a byte of it is read.
      const status = await files.stat(picked.path);
      if (status && status.size <= MAX_ORDERS_FILE_BYTES) rows = readOrdersFile(await files.read(picked.path));
    } catch {
      rows = null;
    }
    if (!rows) return onState((s) => ({ ...s, file: "unreadable" }));
    const columns = guessBuyerColumns(rows, config.headers);
    const choose = columns.name < 0 || !columns.header;
    onState((s) => ({ ...s, file: { name: picked.name, rows: rows, columns, choose } }));
  };

  const onNameKey = (event: KeyboardEvent<HTMLInputElement>, index: number, row: TypedRow) => {
    if (event.key === "Enter" && index === state.typed.length - 1 && row.name.trim() !== "") {
      event.preventDefault();
      addRow();
    }
  };

  const file = state.file;
  return (
    <div className="vq-buyers__entry">
      <SegmentedControl
        label={t("buyers.mode")}
        options={MODES.map((m) => ({ value: m, label: t(`buyers.mode.${m}`) }))}
        value={state.mode}
        onChange={(mode) => onState((s) => ({ ...s, mode }))}
      />
      {state.mode === "type" ? (
        <div className="vq-buyers__rows">
          {state.typed.map((row, i) => {
            const note = duplicates.has(i) ? t("buyers.duplicate") : nameNote(row.name);
            const only = state.typed.length === 1 && row.name === "" && row.order === "";
            return (
              <div key={row.key} className="vq-buyers__row">
                <input
                  aria-label={t("buyers.row.name", { n: i + 1 })}
                  value={row.name}
                  disabled={disabled}
                  ref={(el) => {
                    if (el && focusNext.current && i === state.typed.length - 1) {
                      focusNext.current = false;
                      el.focus();
                    }
                  }}
                  onKeyDown={(e) => onNameKey(e, i, row)}
                  onChange={(e) =>
                    setTyped(state.typed.map((r) => (r.key === row.key ? { ...r, name: e.target.value } : r)))
                  }
                />
                <input
                  aria-label={t("buyers.row.order", { n: i + 1 })}
                  value={row.order}
                  disabled={disabled}
                  onChange={(e) =>
                    setTyped(state.typed.map((r) => (r.key === row.key ? { ...r, order: e.target.value } : r)))
                  }
                />
                <IconButton
                  icon="x"
                  label={t("buyers.row.remove", { n: i + 1 })}
                  disabled={disabled || only}
                  onClick={() => {
                    const rest = state.typed.filter((r) => r.key !== row.key);
                    setTyped(rest.length > 0 ? rest : [emptyRow()]);
                  }}
                />
                {note ? <p className="vq-buyers__note">{note}</p> : null}
              </div>
            );
          })}
          <Button disabled={disabled} onClick={addRow}>
            {t("buyers.add")}
          </Button>
        </div>
      ) : state.mode === "paste" ? (
        <div className="vq-buyers__paste">
          <textarea
            rows={6}
            aria-label={t("buyers.mode.paste")}
            placeholder={t("buyers.paste.placeholder")}
            value={state.pasted}
            disabled={disabled}
            onChange={(e) => onState((s) => ({ ...s, pasted: e.target.value }))}
          />
          {state.pasted.trim() !== "" ? (
            <p role="status">
              {t("buyers.paste.found", { count: list.buyers.length })} {badNote(list.unreadable, t)}
            </p>
          ) : null}
        </div>
      ) : (
        <div className="vq-buyers__file">
          <Button disabled={disabled} onClick={() => void chooseFile()}>
            {t("buyers.file.choose")}
          </Button>
          <p className="vq-buyers__note">{t("buyers.file.help")}</p>
          {file === "unreadable" ? <p role="alert">{t("buyers.file.unreadable")}</p> : null}
          {file && file !== "unreadable" && file.choose ? <ColumnChoices file={file} onState={onState} t={t} /> : null}
          {file && file !== "unreadable" ? (
            <p role="status">
              {t("buyers.file.loaded", { name: file.name, count: list.buyers.length })} {badNote(list.unreadable, t)}
            </p>
          ) : null}
        </div>
      )}
    </div>
  );
}

function ColumnChoices({
  file,
  onState,
  t,
}: {
  readonly file: Exclude<EntryState["file"], "unreadable" | null>;
  readonly onState: BuyerEntryProps["onState"];
  readonly t: Translate;
}) {
  const cells = file.rows[0] ?? [];
  const options = cells.map((cell, i) => (
    <option key={i} value={i}>
      {cell.trim() || `#${i + 1}`}
    </option>
  ));
  const set = (field: "name" | "order", value: number) =>
    onState((s) =>
      s.file && s.file !== "unreadable"
        ? { ...s, file: { ...s.file, columns: { ...s.file.columns, [field]: value } } }
        : s,
    );
  return (
    <div className="vq-buyers__columns">
      <label>
        {t("buyers.map.name")}
        <select value={file.columns.name} onChange={(e) => set("name", Number(e.target.value))}>
          <option value={-1}>{t("buyers.map.choose")}</option>
          {options}
        </select>
      </label>
      <label>
        {t("buyers.map.order")}
        <select value={file.columns.order} onChange={(e) => set("order", Number(e.target.value))}>
          <option value={-1}>{t("buyers.map.none")}</option>
          {options}
        </select>
      </label>
    </div>
  );
}
