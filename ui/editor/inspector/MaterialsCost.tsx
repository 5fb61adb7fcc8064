// The money parts of "Materials and cost": a colour's price and cost, what
// the project costs, the maker's time and the money amounts are shown in.
import { useEffect, useMemo, useState } from "react";
import {
  MAX_PROJECT_HOURS,
  currencyLabel,
  formatMinor,
  formatMoney,
  readProjectHours,
  setProjectHours,
  supportedCurrencies,
  type ChartMaterials,
  type MaterialsRow,
} from "../../yarn";
import { useEditor } from "../view-kit/context";
import { MoneyField } from "../view-kit/MoneyField";
import { performCommand } from "../gateway/run";
import type { EditorCore } from "../core/core";
import { usePrices } from "./materials-model";

/** The panel is in English: the money is named in English too, whatever the web view's language. */
const LABEL_LOCALE = "en";

/** The hours field keeps quarter hours. */
const HOUR_STEP = 0.25;

const roundedHours = (hours: number) => Math.round(hours / HOUR_STEP) * HOUR_STEP;

function setHours(core: EditorCore, hours: number | undefined): void {
  const label = core.t("materials.time.history");
  performCommand(core, setProjectHours(hours, label), label);
}

/** What a priced row shows on the right: its cost, a price left out for its currency, or "add a price". */
export function RowCost({ row, model }: { readonly row: MaterialsRow; readonly model: ChartMaterials }) {
  const { core } = useEditor();
  const t = core.t;
  const cost = model.cost;
  if (cost === null || row.skeins === undefined) return null;
  let text: string;
  if (row.leftOut === "otherCurrency" && row.price) {
    const price = formatMoney(row.price.amount, row.price.currency, { otherCurrency: true });
    text = t("materials.price.leftOut", { price });
  } else if (row.costMinor !== undefined) text = formatMinor(row.costMinor, cost.currency);
  else text = t("materials.price.add");
  return <span className="vqe-materials-cost">{text}</span>;
}

/** "Price of one skein of {name}", in the chosen money, kept for the colour's yarn in every chart. */
export function PriceField({
  row,
  name,
  disabled,
}: {
  readonly row: MaterialsRow;
  readonly name: string;
  readonly disabled: boolean;
}) {
  const { core } = useEditor();
  const book = usePrices(core);
  const store = core.props.materials?.prices;
  const currency = book?.currency;
  if (!store || !currency) return null;
  const amount = row.price && row.price.currency === currency ? row.price.amount : null;
  return (
    <MoneyField
      label={core.t("materials.price.label", { name })}
      labelHidden
      suffix={core.t("materials.price.each")}
      currency={currency}
      amount={amount}
      disabled={disabled}
      invalidHint={core.t("materials.money.invalid")}
      onCommit={(value) => store.setPrice(row.entry, value)}
    />
  );
}

/** What the yarn costs, what is left to spend, and what was left out of the sums. */
export function CostSection({ model }: { readonly model: ChartMaterials }) {
  const { core } = useEditor();
  const t = core.t;
  const cost = model.cost;
  if (cost === null) return null;
  const priced = model.rows.some((row) => row.price !== null);
  const notes = [
    ...(cost.otherCurrency > 0 ? [t("materials.cost.otherCurrency", { count: cost.otherCurrency })] : []),
    ...(priced && cost.noPrice > 0 ? [t("materials.cost.noPrice", { count: cost.noPrice })] : []),
    ...(priced && cost.noSkeinSize > 0 ? [t("materials.cost.noSkeinSize", { count: cost.noSkeinSize })] : []),
  ];
  return (
    <section className="vqe-materials-section vqe-materials-money" aria-label={t("materials.cost")}>
      {priced ? (
        <>
          <p className="vqe-materials-sum">
            <span>{t("materials.cost.yarn")}</span> <strong>{formatMinor(cost.yarnMinor, cost.currency)}</strong>
          </p>
          <p className="vqe-panel-note">{t("materials.cost.wholeSkeins")}</p>
          {model.stashInUse && cost.spendMinor !== null ? (
            <>
              <p className="vqe-materials-sum">
                <span>{t("materials.cost.spend")}</span> <strong>{formatMinor(cost.spendMinor, cost.currency)}</strong>
              </p>
              <p className="vqe-panel-note">{t("materials.cost.rest")}</p>
            </>
          ) : null}
        </>
      ) : (
        <p className="vqe-panel-note">{t("materials.cost.addPrices")}</p>
      )}
      {notes.map((note) => (
        <p key={note} className="vqe-panel-note">
          {note}
        </p>
      ))}
    </section>
  );
}

/** "Hours": a typed number of 0 to 100,000 (a comma taken as the decimal point), kept in quarter hours. */
function HoursField({ hours, disabled }: { readonly hours: number | undefined; readonly disabled: boolean }) {
  const { core } = useEditor();
  const shown = hours === undefined ? "" : String(hours);
  const [text, setText] = useState(shown);
  const [invalid, setInvalid] = useState(false);
  useEffect(() => {
    setText(shown);
    setInvalid(false);
  }, [shown]);
  const commit = () => {
    const typed = text.trim().replace(",", ".");
    const value = typed === "" ? undefined : Number(typed);
    if (value !== undefined && !(value >= 0 && value <= MAX_PROJECT_HOURS)) {
      setInvalid(true);
      return;
    }
    setInvalid(false);
    const next = value === undefined ? undefined : roundedHours(value);
    if (next !== hours) setHours(core, next);
    else setText(shown);
  };
  return (
    <label className="vqe-materials-hours">
      <span className="vq-visually-hidden">{core.t("materials.time.hours")}</span>
      <input
        type="text"
        inputMode="decimal"
        value={text}
        disabled={disabled}
        aria-invalid={invalid || undefined}
        onChange={(e) => setText(e.target.value)}
        onBlur={commit}
        onKeyDown={(e) => e.key === "Enter" && commit()}
      />
      <span aria-hidden="true">{core.t("materials.time.hours")}</span>
    </label>
  );
}

/** "Add your time": the chart's hours and the hourly rate, with what the time costs. */
export function TimeSection({
  model,
  open,
  onOpen,
  disabled,
}: {
  readonly model: ChartMaterials;
  readonly open: boolean;
  readonly onOpen: () => void;
  readonly disabled: boolean;
}) {
  const { core } = useEditor();
  const t = core.t;
  const book = usePrices(core);
  const store = core.props.materials?.prices;
  if (!open) {
    return (
      <button type="button" className="vqe-link-row" onClick={onOpen}>
        {t("materials.time.add")}
      </button>
    );
  }
  const hours = readProjectHours(core.pattern);
  const currency = book?.currency ?? null;
  const rate = book?.rate ?? null;
  const cost = model.cost;
  const labour = cost?.labourMinor ?? null;
  return (
    <section className="vqe-materials-section vqe-materials-money" aria-label={t("materials.time.add")}>
      <h3>{t("materials.time.add")}</h3>
      <div className="vqe-materials-time">
        <button
          type="button"
          disabled={disabled || !(hours! > 0)}
          onClick={() => setHours(core, Math.max(0, hours! - 1))}
        >
          {t("materials.time.less")}
        </button>
        <HoursField hours={hours} disabled={disabled} />
        <button
          type="button"
          disabled={disabled || (hours ?? 0) + 1 > MAX_PROJECT_HOURS}
          onClick={() => setHours(core, (hours ?? 0) + 1)}
        >
          {t("materials.time.more")}
        </button>
      </div>
      {store && currency ? (
        <div className="vqe-materials-rate">
          <span>{t("materials.time.at")}</span>
          <MoneyField
            label={t("materials.time.rate")}
            labelHidden
            suffix={t("materials.time.anHour")}
            currency={currency}
            amount={rate && rate.currency === currency ? rate.amount : null}
            disabled={disabled}
            invalidHint={t("materials.money.invalid")}
            onCommit={(amount) => store.setRate(amount === null ? null : { amount, currency })}
          />
          {labour !== null && cost ? <strong>{formatMinor(labour, cost.currency)}</strong> : null}
        </div>
      ) : null}
      {rate && currency && rate.currency !== currency ? (
        <p className="vqe-panel-note">{t("materials.time.rateOther")}</p>
      ) : null}
      {labour !== null && cost ? (
        <p className="vqe-materials-sum">
          <span>{t("materials.time.total")}</span> <strong>{formatMinor(cost.totalMinor, cost.currency)}</strong>
        </p>
      ) : null}
    </section>
  );
}

/** The money amounts are shown in, with its chooser; and the price file's trouble saving. */
export function MoneySection({ disabled }: { readonly disabled: boolean }) {
  const { core } = useEditor();
  const t = core.t;
  const book = usePrices(core);
  const store = core.props.materials?.prices;
  const [changing, setChanging] = useState(false);
  const currencies = useMemo(
    () =>
      supportedCurrencies()
        .map((code) => [code, currencyLabel(code, LABEL_LOCALE)] as const)
        .sort((a, b) => a[1].localeCompare(b[1])),
    [],
  );
  if (!store || !book) return null;
  const currency = book.currency;
  return (
    <section className="vqe-materials-section vqe-materials-money" aria-label={t("materials.money.label")}>
      {book.saveFailed ? <p className="vqe-reason">{t("materials.money.saveFailed")}</p> : null}
      <p className="vqe-panel-note">
        {currency
          ? t("materials.money.shown", { currency: currencyLabel(currency, LABEL_LOCALE) })
          : t("materials.money.choose")}{" "}
        {currency && !changing ? (
          <button type="button" className="vqe-link-row" disabled={disabled} onClick={() => setChanging(true)}>
            {t("materials.money.change")}
          </button>
        ) : null}
      </p>
      {!currency || changing ? (
        <label className="vqe-field">
          <span className="vqe-opt-label">{t("materials.money.label")}</span>
          {/* The chooser stays while it has the focus, so stepping through it with the keys keeps it. */}
          <select
            value={currency ?? ""}
            disabled={disabled}
            autoFocus={changing}
            onFocus={() => setChanging(true)}
            onBlur={() => setChanging(false)}
            onChange={(e) => store.setCurrency(e.target.value)}
          >
            {currency ? null : <option value="">{t("materials.money.placeholder")}</option>}
            {currencies.map(([code, label]) => (
              <option key={code} value={code}>
                {label}
              </option>
            ))}
          </select>
        </label>
      ) : null}
    </section>
  );
}
