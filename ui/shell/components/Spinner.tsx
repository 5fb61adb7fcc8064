import { useTranslator } from "./contexts";
import "./controls.css";

/** A turning ring (still under reduced motion); with a label it is a named progress indicator. */
export function Spinner({ label }: { readonly label?: string }) {
  return label ? (
    <span role="progressbar" aria-label={label} className="vq-spinner" />
  ) : (
    <span aria-hidden="true" className="vq-spinner" />
  );
}

/** The small "Beta" badge. */
export function BetaBadge() {
  const t = useTranslator();
  return <span className="vq-beta">{t ? t("common.betaTag") : "Beta"}</span>;
}
