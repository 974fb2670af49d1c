#pragma once
// Band-limited oscillator (sine, saw, square with pulse width, triangle). Saw and square use
// polynomial band-limited steps, so notes high on the keyboard do not alias into harsh noise.
namespace engine {

class Oscillator {
  public:
    enum class Shape { Sine, Saw, Square, Triangle };

    Oscillator(Shape shape, double sampleRate) : shape_(shape), rate_(sampleRate) {}
    void SetFrequency(double hz) { inc_ = hz / rate_; }
    void SetPulseWidth(double width) { width_ = width; }  // square only, 0..1
    void SetPhase(double phase) { phase_ = phase - static_cast<long long>(phase); }
    double phase() const { return phase_; }
    float Next();

  private:
    Shape shape_;
    double rate_;
    double inc_ = 0;
    double phase_ = 0;
    double width_ = 0.5;
};

}  // namespace engine
