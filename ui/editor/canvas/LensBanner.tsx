import { useEditor } from "../component/context";
import { useUiState } from "../component/use-store";

/** While a colour-vision lens is on: what the canvas shows, and a button back to the real colours. */
export function LensBanner() {
  const { ctl, host } = useEditor();
  const { lens } = useUiState(ctl);
  if (lens === null) return null;
  const t = host.t;
  return (
    <div className="vqe-banner vqe-lens-banner" role="status" title={t("colorCheck.banner.tip")}>
      <span>{lens === "gray" ? t("colorCheck.banner.gray") : t("colorCheck.banner", { kind: t(`colorCheck.kind.${lens}`) })}</span>
      <button type="button" onClick={() => ctl.store.set({ lens: null })}>
        {t("colorCheck.banner.back")}
      </button>
    </div>
  );
}
