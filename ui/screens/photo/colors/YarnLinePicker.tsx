import {
  useEffect,
  useId,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type KeyboardEvent,
  type ReactNode,
} from "react";
import type { YarnLibrary } from "../../../document/yarn-library";
import { IconButton, PrimaryButton, cx } from "../../../shell/components";
import type { Translate } from "../../../shell/text";
import { moveActive, pickerGroups, type PickerRow } from "./yarn-picker";
import "./colors-step.css";
import "./yarn.css";

export interface YarnLinePickerProps {
  readonly t: Translate;
  readonly library: YarnLibrary;
  readonly projectWeight: number;
  /** The chosen line ids. */
  readonly selected: readonly string[];
  readonly onToggle: (lineId: string) => void;
  readonly onClose: () => void;
  readonly style?: CSSProperties;
  /** Shown above the list while no query is typed. */
  readonly top?: ReactNode;
}

const css = ({ r, g, b }: { r: number; g: number; b: number }) => `rgb(${r} ${g} ${b})`;

/**
 * "Choose yarn": a popover that leaves the screen usable, with a search
 * field that drives a multi-select list of lines (and, for a query, of
 * shades). Choosing a row chooses or drops its line; a shade of a line
 * already chosen does nothing.
 */
export function YarnLinePicker({
  t,
  library,
  projectWeight,
  selected,
  onToggle,
  onClose,
  style,
  top,
}: YarnLinePickerProps) {
  const [query, setQuery] = useState("");
  const [active, setActive] = useState<string | null>(null);
  const search = useRef<HTMLInputElement>(null);
  const ids = useId();
  const groups = useMemo(() => pickerGroups(library, projectWeight, query), [library, projectWeight, query]);
  const rows = useMemo(() => groups.flatMap((g) => g.rows), [groups]);
  const rowId = (row: PickerRow) => `${ids}-${row.id}`;
  const activeRow = rows.find((r) => r.id === active);

  useEffect(() => search.current?.focus(), []);
  useEffect(() => {
    if (activeRow) document.getElementById(rowId(activeRow))?.scrollIntoView?.({ block: "nearest" });
    // The row's element id follows from the row.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [activeRow]);

  const choose = (row: PickerRow) => {
    setActive(row.id);
    if (row.kind === "shade" && selected.includes(row.line.id)) return;
    onToggle(row.line.id);
  };

  const onSearchKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      setActive(moveActive(rows, active, event.key === "ArrowDown" ? 1 : -1));
    } else if (event.key === " " && activeRow) {
      event.preventDefault();
      choose(activeRow);
    } else if (event.key === "Enter") {
      event.preventDefault();
      onClose();
    }
  };

  const weightName = (weight: number) => t(`newPattern.weightName.${weight}`);
  const groupTitle = (key: string) =>
    key === "project"
      ? t("yarnPicker.group.project", { weight: weightName(projectWeight) })
      : t(`yarnPicker.group.${key}`);

  return (
    <div
      className="vq-yarnpick"
      role="dialog"
      aria-modal="false"
      aria-labelledby={`${ids}-title`}
      style={style}
      onKeyDown={(event) => {
        if (event.key !== "Escape") return;
        event.preventDefault();
        event.stopPropagation();
        onClose();
      }}
    >
      <div className="vq-yarnpick__head">
        <h2 id={`${ids}-title`}>{t("yarnPicker.title")}</h2>
        <IconButton icon="x" size="sm" label={t("action.close")} onClick={onClose} />
      </div>
      <div className="vq-yarnpick__search">
        <input
          ref={search}
          type="text"
          role="combobox"
          aria-expanded="true"
          aria-controls={`${ids}-list`}
          aria-activedescendant={activeRow ? rowId(activeRow) : undefined}
          aria-label={t("yarnPicker.search")}
          placeholder={t("yarnPicker.search")}
          value={query}
          onChange={(event) => {
            setQuery(event.target.value);
            setActive(null);
          }}
          onKeyDown={onSearchKey}
        />
        {query !== "" && (
          <IconButton
            icon="x"
            size="sm"
            label={t("yarnPicker.clear")}
            onClick={() => {
              setQuery("");
              setActive(null);
              search.current?.focus();
            }}
          />
        )}
      </div>
      <div className="vq-yarnpick__body">
        {query.trim() === "" && top}
        <div id={`${ids}-list`} role="listbox" aria-multiselectable="true" aria-label={t("yarnPicker.title")}>
          {groups.map((group) => (
            <div key={group.key} role="group" aria-labelledby={`${ids}-g-${group.key}`}>
              <div id={`${ids}-g-${group.key}`} className="vq-yarnpick__group" role="presentation">
                {groupTitle(group.key)}
              </div>
              {group.rows.map((row) => {
                const chosen = selected.includes(row.line.id);
                return (
                  <div
                    key={row.id}
                    id={rowId(row)}
                    role="option"
                    aria-selected={chosen}
                    className={cx("vq-yarnpick__row", row.id === active && "vq-yarnpick__row--active")}
                    onMouseDown={(event) => event.preventDefault()}
                    onClick={() => choose(row)}
                  >
                    {row.kind === "line" ? (
                      <>
                        <span className="vq-yarnpick__name">{row.line.fullName}</span>
                        {group.key === "other" && (
                          <span className="vq-yarnpick__tag">{weightName(row.line.weight)}</span>
                        )}
                        <span className="vq-yarnpick__count">
                          {t("photo.yarn.shades", { count: row.line.currentCount })}
                        </span>
                      </>
                    ) : (
                      <ShadeRow t={t} row={row} />
                    )}
                    <span className="vq-yarnpick__check" aria-hidden="true">
                      {chosen ? "✓" : ""}
                    </span>
                  </div>
                );
              })}
            </div>
          ))}
        </div>
        {rows.length === 0 && query.trim() !== "" && (
          <div className="vq-yarnpick__none" role="status">
            <p>{t("yarnPicker.none", { query: query.trim() })}</p>
            <p>{t("yarnPicker.noneHint")}</p>
          </div>
        )}
      </div>
      <div className="vq-yarnpick__foot">
        <p>{t("yarnPicker.foot")}</p>
        <PrimaryButton onClick={onClose}>{t("yarnPicker.done")}</PrimaryButton>
        <p className="vq-yarnpick__legal">{t("yarnPicker.legal")}</p>
      </div>
    </div>
  );
}

function ShadeRow({ t, row }: { readonly t: Translate; readonly row: Extract<PickerRow, { kind: "shade" }> }) {
  const { shade, line } = row;
  const item = shade.codeKind === "item";
  return (
    <>
      <span
        className={cx("vq-photo__chip", !shade.rgb && "vq-yarnpick__chip--none")}
        style={shade.rgb && { background: css(shade.rgb) }}
        title={shade.rgb ? undefined : t("yarnPicker.noColor")}
      />
      <span className="vq-yarnpick__name">
        {shade.name}{" "}
        <span className="vq-yarnpick__in">
          {t("yarnPicker.shadeIn", { line: line.fullName })}
          {item && ` · ${t("photo.yarn.itemCode", { code: shade.code })}`}
        </span>
        {shade.discontinued && <span className="vq-yarnpick__tag">{t("yarnPicker.noLongerMade")}</span>}
      </span>
      {!item && <span className="vq-yarnpick__count">{shade.code}</span>}
    </>
  );
}
