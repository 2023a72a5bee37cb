# The table of bench/compare.sh from its result lines "round program size value" (value: CPU
# microseconds per step for the benchmarks, a real-time factor for level1, frames per second
# for glxgears and window). Pairs are matched by round; each ratio is the median over rounds.

function median(list, n,    i, j, t, a) {
  if (n == 0) return -1
  for (i = 1; i <= n; ++i) a[i] = list[i]
  for (i = 2; i <= n; ++i)
    for (j = i; j > 1 && a[j] < a[j - 1]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
  return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}

# Median over rounds of ours / reference for one size (or of ours alone when ref is "").
function ratio(ours, ref, size,    r, n, list) {
  n = 0
  for (r = 1; r <= rounds; ++r)
    if (((ours, size, r) in v) && (ref == "" || ((ref, size, r) in v)))
      list[++n] = ref == "" ? v[ours, size, r] : v[ours, size, r] / v[ref, size, r]
  return median(list, n)
}

# The program's cost per car at 10, 100 and 1000 cars into cost[1..3]; returns largest / smallest.
function perCar(program, cost,    i, lo, hi) {
  lo = hi = 0
  for (i = 1; i <= 3; ++i) {
    cost[i] = ratio(program, "", cars[i]) / cars[i]
    if (lo == 0 || cost[i] < lo) lo = cost[i]
    if (cost[i] > hi) hi = cost[i]
  }
  return hi / lo
}

function row(figure, measured, target, met) {
  printf "%-46s %-34s %-22s %s\n", figure, measured, target, met == "" ? "" : (met ? "met" : "NOT met")
}

{ v[$2, $3, $1] = $4; if ($1 > rounds) rounds = $1 }

END {
  row("figure", "measured", "target", "")
  row("------", "--------", "------", "")
  split("50 200 1000 5000", bodies, " ")
  for (i = 1; i <= 4; ++i) {
    q = ratio("physics_bench", "bullet_physics_bench", bodies[i])
    row("physics_bench / Bullet, " bodies[i] " bodies", sprintf("%.2fx", q), "<= 1.2x", q <= 1.2)
  }
  for (i = 1; i <= 4; ++i) {
    ours[i] = ratio("physics_bench", "", bodies[i]) / (bodies[i] + 1)
    ref[i] = ratio("bullet_physics_bench", "", bodies[i]) / (bodies[i] + 1)
  }
  row("cost per body 50 -> 1000 -> 5000, ours", sprintf("%.2f -> %.2f -> %.2f us", ours[1], ours[3], ours[4]), "", "")
  row("cost per body 50 -> 1000 -> 5000, Bullet", sprintf("%.2f -> %.2f -> %.2f us", ref[1], ref[3], ref[4]), "", "")
  g = (ours[4] / ours[1]) / (ref[4] / ref[1])
  row("  growth 50 -> 5000, ours / Bullet's", sprintf("%.2f (%.2fx / %.2fx)", g, ours[4] / ours[1], ref[4] / ref[1]),
      "<= 1.3", g <= 1.3)
  split("10 100 1000", cars, " ")
  spread = perCar("traffic_bench", car)
  row("traffic_bench per car 10 -> 100 -> 1000", sprintf("%.2f -> %.2f -> %.2f us", car[1], car[2], car[3]), "", "")
  row("  largest / smallest", sprintf("%.2f", spread), "<= 1.2 (flat)", spread <= 1.2)
  # The model's own spread, for reading the row above: Bullet's part of both grows alike.
  spread = perCar("bullet_traffic_bench", car)
  row("plain-Bullet cars per car 10 -> 100 -> 1000", sprintf("%.2f -> %.2f -> %.2f us", car[1], car[2], car[3]), "", "")
  row("  largest / smallest", sprintf("%.2f", spread), "", "")
  for (i = 1; i <= 3; ++i) {
    q = ratio("traffic_bench", "bullet_traffic_bench", cars[i])
    row("traffic_bench / plain-Bullet cars, " cars[i] " cars", sprintf("%.2fx", q), "<= 1.5x", q <= 1.5)
  }
  f = ratio("level1", "", 0)
  row("Level1 headless, whole run", sprintf("%.0fx real time", f), ">= 300x", f >= 300)
  w = ratio("window", "glxgears", 0)
  if (w >= 0)
    row("Level1 window 1280x720 / glxgears, same X", sprintf("%.2f (%.1f / %.1f fps)", w, ratio("window", "", 0),
        ratio("glxgears", "", 0)), ">= 0.5", w >= 0.5)
  else
    row("Level1 window / glxgears", "not measured (run with --gl)", ">= 0.5", "")
}
