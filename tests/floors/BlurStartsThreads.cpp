// Must not build: blur/ compiles without OpenMP, so a parallel region is an unknown pragma.
void Probe(int* values) {
#pragma omp parallel for
  for (int i = 0; i < 4; ++i) values[i] = i;
}
