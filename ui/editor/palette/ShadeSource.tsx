import type { YarnLine } from "../../document/yarn-library";
import type { Translate } from "../helpers/texts";

/** A "YYYY-MM-DD" day in the user's locale, medium style; read and written in UTC so it never shifts by a day. */
function checkedDay(day: string): string {
  return new Intl.DateTimeFormat(undefined, { dateStyle: "medium", timeZone: "UTC" }).format(new Date(`${day}T00:00Z`));
}

/** Where a line's colours were taken from: the official store whose pictures were used, else the maker. */
export function lineSource(line: YarnLine, t: Translate): string {
  const from = line.source.kind === "official-store" ? line.source.store : line.brand;
  return line.checkedOn
    ? t("shadePicker.checked", { date: checkedDay(line.checkedOn), from })
    : t("shadePicker.from", { from });
}

export interface ShadeSourceProps {
  /** The chosen line; none while the picker lists every line. */
  readonly line: YarnLine | undefined;
  /** The correction form's address, and how to open it; the link is shown only with both. */
  readonly correction: { readonly address: string; readonly open: (address: string) => void } | null;
  readonly t: Translate;
}

/** The yarn library's attribution under the lists: the line's source, whose the names are, and where to report a mistake. */
export function ShadeSource({ line, correction, t }: ShadeSourceProps) {
  return (
    <div className="vqe-hint vqe-shade-source">
      {line ? <p>{lineSource(line, t)}</p> : null}
      <p>{t("shadePicker.attribution")}</p>
      {correction ? (
        <button type="button" className="vqe-help-link" onClick={() => correction.open(correction.address)}>
          {t("shadePicker.report")}
        </button>
      ) : null}
    </div>
  );
}
