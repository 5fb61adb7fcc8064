import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";

/** While a colour-vision lens is on: what the canvas shows, and a button back to the real colours. */
export function LensBanner() {
  const { core, host } = useEditor();
  const { lens } = useUiState(core);
  if (lens === null) return null;
  const t = host.t;
  return (
    <div className="vqe-banner vqe-lens-banner" role="status" title={t("colorCheck.banner.tip")}>
      <span>
        {lens === "gray" ? t("colorCheck.banner.gray") : t("colorCheck.banner", { kind: t(`colorCheck.kind.${lens}`) })}
      </span>
      <button type="button" onClick={() => core.store.set({ lens: null })}>
        {t("colorCheck.banner.back")}
      </button>
    </div>
  );
}
